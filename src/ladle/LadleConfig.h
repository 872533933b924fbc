// LadleConfig and LadlePositionConfig: the ladle's steering and catch tuning (one asset for normal
// levels, one for bonus levels) and a start pose of the ladle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace pellimo {

// A start pose of the ladle: the bowl's centre and its Euler angles.
struct LadlePositionConfig {
    std::string file;                                 // content path, for messages
    engine::Vector3 position{0.0f, 0.029f, -2.835f};  // world units
    engine::Vector3 rotation{0.0f};                   // Euler angles, degrees
};

struct LadleConfig {
    std::string file;  // content path, for messages
    // Velocity [units/s] per pointer unit of movement in one physics tick.
    float speed = 0.3f;
    // Upper bound of the desired velocity's length [units/s]; the body reaches it through
    // positionSmooth.
    float maxSpeed = 8.0f;
    // Factor [0, 1] from the body's velocity towards the desired one, per physics tick.
    float positionSmooth = 0.7f;
    // Fraction [0, 1] of the desired velocity lost per physics tick.
    float friction = 0.4f;
    // Turning step per degree of heading error.
    float rotationSpeed = 0.3f;
    // Interpolation rate [1/s] of the turning step.
    float rotationSmooth = 0.5f;
    // Heading errors above this [degrees] snap the ladle to the drag heading at once.
    float honestAngle = 150.0f;
    // Heading errors below this [degrees] count as none.
    float rotationDeadZone = 2.0f;
    // Smallest pointer movement per physics tick [pointer units] that steers.
    float thresholdMagnitude = 2.0f;
    // Humans the bowl accepts; the mouth closes at this many.
    int32_t maxHumansInLadle = 20;
    bool allowHumansToEscapeLadle = true;
    // Local scale given at every level change; the content checker wants every axis > 0.
    engine::Vector3 defaultScale{0.0f};
    // Start pose when the level has none of its own; the content checker wants one.
    std::shared_ptr<const LadlePositionConfig> DefaultLadlePositionConfig;
};

}  // namespace pellimo
