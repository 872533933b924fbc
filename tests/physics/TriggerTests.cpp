// Trigger reports: enter, stay and exit sequences for each kind of pairing, layer filtering,
// pairs that end without a separation, and overlaps of sleeping bodies.
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Kind { STATIC, KINEMATIC, DYNAMIC };

struct Pairing {
    const char* name;
    Kind zone;          // the trigger sphere at the origin
    Kind mover;         // the small sphere sweeping along x
    bool moverTrigger;  // the mover is a trigger too
    bool zoneTrigger;
};

class TriggerSequence : public PhysicsTest, public ::testing::WithParamInterface<Pairing> {};

void AddBody(GameObject& o, Kind kind) {
    if (kind == Kind::STATIC) return;
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetIsKinematic(kind == Kind::KINEMATIC);
}

// The mover goes from x = -3 in steps of 0.5; it overlaps the zone (radius 1 + 0.25) at
// steps 4..8 and has left it at step 9. Both sides hear every report, in step order.
TEST_P(TriggerSequence, ReportsEnterStayExitOnBothSides) {
    const Pairing& p = GetParam();
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 1.0f, p.zoneTrigger);
    AddBody(zone, p.zone);
    GameObject& mover = Sphere("Mover", Vector3(-3, 0, 0), 0.25f, p.moverTrigger);
    AddBody(mover, p.mover);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& moverLog = mover.AddComponent<ContactLog>();
    if (p.mover == Kind::DYNAMIC) mover.GetComponent<Rigidbody>()->SetVelocity(Vector3(25, 0, 0));

    std::vector<std::string> zoneSeen;
    std::vector<std::string> moverSeen;
    for (int step = 1; step <= 11; ++step) {
        if (p.mover != Kind::DYNAMIC) mover.transform.SetPosition(Vector3(-3 + 0.5f * static_cast<float>(step), 0, 0));
        Step();
        for (const auto& e : zoneLog.Take()) zoneSeen.push_back(std::to_string(step) + ":" + e);
        for (const auto& e : moverLog.Take()) moverSeen.push_back(std::to_string(step) + ":" + e);
    }
    const std::vector<std::string> expectZone = {"4:enter:Mover", "4:stay:Mover", "5:stay:Mover", "6:stay:Mover",
                                                 "7:stay:Mover", "8:stay:Mover", "9:exit:Mover"};
    const std::vector<std::string> expectMover = {"4:enter:Zone", "4:stay:Zone", "5:stay:Zone", "6:stay:Zone",
                                                  "7:stay:Zone", "8:stay:Zone", "9:exit:Zone"};
    EXPECT_EQ(zoneSeen, expectZone);
    EXPECT_EQ(moverSeen, expectMover);
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, TriggerSequence,
    ::testing::Values(Pairing{"KinematicIntoStaticTrigger", Kind::STATIC, Kind::KINEMATIC, false, true},
                      Pairing{"DynamicIntoStaticTrigger", Kind::STATIC, Kind::DYNAMIC, false, true},
                      Pairing{"KinematicIntoKinematicTrigger", Kind::KINEMATIC, Kind::KINEMATIC, false, true},
                      Pairing{"KinematicTriggerOverStaticSolid", Kind::STATIC, Kind::KINEMATIC, true, false},
                      Pairing{"DynamicTriggerOverStaticSolid", Kind::STATIC, Kind::DYNAMIC, true, false},
                      Pairing{"KinematicTriggerIntoStaticTrigger", Kind::STATIC, Kind::KINEMATIC, true, true},
                      Pairing{"KinematicIntoDynamicTrigger", Kind::DYNAMIC, Kind::KINEMATIC, false, true}),
    [](const ::testing::TestParamInfo<Pairing>& info) { return std::string(info.param.name); });

// Two things without a Rigidbody never report, even when code moves one of them.
TEST_F(PhysicsTest, StaticAgainstStaticTriggerReportsNothing) {
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 1.0f, true);
    GameObject& wall = Box("Wall", Vector3(3, 0, 0), Vector3(1, 1, 1));
    auto& log = zone.AddComponent<ContactLog>();
    Step();
    wall.transform.SetPosition(Vector3(0.5f, 0, 0));
    Step(3);
    EXPECT_TRUE(log.events.empty());
}

// A mover sitting inside the zone, with the zone's log cleared after it entered.
class InsideZone : public PhysicsTest {
protected:
    InsideZone() {
        Layers::SetName(8, "Movers");
        Layers::SetName(9, "Zones");
        Layers::SetName(10, "Others");
        zone.SetLayer("Zones");
        mover.AddComponent<Rigidbody>().SetIsKinematic(true);
        Step();
        EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"enter:Mover", "stay:Mover"}));
    }
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 1.0f, true);
    GameObject& mover = Sphere("Mover", Vector3(0.2f, 0, 0), 0.25f, false);
    ContactLog& zoneLog = zone.AddComponent<ContactLog>();
};

TEST_F(InsideZone, LayerThatStopsCollidingDropsThePairSilently) {
    world.SetLayerCollision(8, 9, false);
    mover.SetLayer("Movers");
    Step(3);
    EXPECT_TRUE(zoneLog.Take().empty());
    // Back on a colliding layer while still inside: a new overlap begins.
    mover.SetLayer(0);
    Step();
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"enter:Mover", "stay:Mover"}));
}

TEST_F(InsideZone, LayerThatKeepsCollidingChangesNothing) {
    mover.SetLayer("Others");
    Step(2);
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"stay:Mover", "stay:Mover"}));
}

TEST_F(InsideZone, FilteredLayersNeverEnter) {
    world.SetLayerCollision(8, 9, false);
    GameObject& other = Sphere("Filtered", Vector3(-0.2f, 0, 0), 0.25f, false);
    other.SetLayer("Movers");
    other.AddComponent<Rigidbody>().SetIsKinematic(true);
    Step(2);
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"stay:Mover", "stay:Mover"}));
}

struct Ending {
    const char* name;
    void (*end)(GameObject& mover);
};

class EndingInside : public InsideZone, public ::testing::WithParamInterface<Ending> {};

// A destroyed object goes at the end of the frame, so it may still stay once; it never exits.
TEST_P(EndingInside, GivesNoExit) {
    GetParam().end(mover);
    Step();
    for (const std::string& e : zoneLog.Take()) EXPECT_EQ(e, "stay:Mover");
    Step(2);
    EXPECT_TRUE(zoneLog.Take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingInside,
    ::testing::Values(Ending{"ColliderDisabled", [](GameObject& m) { m.GetComponent<Collider>()->SetEnabled(false); }},
                      Ending{"ColliderDestroyed", [](GameObject& m) { Destroy(m.GetComponent<Collider>()); }},
                      Ending{"ObjectDestroyed", [](GameObject& m) { Destroy(&m); }},
                      Ending{"ObjectDeactivated", [](GameObject& m) { m.SetActive(false); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(InsideZone, ReenabledColliderEntersAgain) {
    mover.GetComponent<Collider>()->SetEnabled(false);
    Step();
    mover.GetComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"enter:Mover", "stay:Mover"}));
}

// A figure's trigger body (kinematic, animated) in a zone hears it, and so do components on
// the body's object when the trigger sits on a child.
TEST_F(PhysicsTest, TriggerOnChildOfBodyReportsToBothObjects) {
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 1.0f, true);
    GameObject& figure = Make("Figure", Vector3(0, 3, 0));
    figure.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& part = figure.CreateChild("Part");
    auto& capsule = part.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.0f);
    capsule.SetIsTrigger(true);
    auto& figureLog = figure.AddComponent<ContactLog>();
    auto& partLog = part.AddComponent<ContactLog>();
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Step();
    EXPECT_TRUE(zoneLog.Take().empty());
    figure.transform.SetPosition(Vector3(0, 1.3f, 0));  // capsule bottom at 0.8: inside
    Step();
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"enter:Part", "stay:Part"}));
    EXPECT_EQ(partLog.Take(), (std::vector<std::string>{"enter:Zone", "stay:Zone"}));
    EXPECT_EQ(figureLog.Take(), (std::vector<std::string>{"enter:Zone", "stay:Zone"}));
    EXPECT_EQ(capsule.AttachedRigidbody(), figure.GetComponent<Rigidbody>());
}

// Overlaps are exact: a rotated box whose bounding box reaches the zone does not enter.
TEST_F(PhysicsTest, OverlapIsTestedOnShapesNotBoundingBoxes) {
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 0.5f, true);
    GameObject& bar = Box("Bar", Vector3(1.2f, 1.2f, 0), Vector3(3, 0.1f, 0.1f));
    bar.transform.SetRotation(EulerDegrees(0, 0, -45));
    bar.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& log = zone.AddComponent<ContactLog>();
    Step();
    EXPECT_TRUE(log.events.empty());
    bar.transform.SetPosition(Vector3(0.2f, 0.2f, 0));  // its axis passes 0.28 from the centre
    Step();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"enter:Bar", "stay:Bar"}));
}

// A box zone (a destroyer zone holding the whole field) finds what lies wholly inside it without
// the narrow phase; still exact at its turned edges: a ball in a corner of the zone's bounding box
// but outside the zone stays out, one just inside the corner is in, and a ball moved out leaves.
TEST_F(PhysicsTest, ABoxZoneIsExactAtItsEdgesAndFindsWhatLiesWithin) {
    GameObject& zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4), true);
    zone.transform.SetRotation(EulerDegrees(0, 45, 0));
    auto& log = zone.AddComponent<ContactLog>();
    auto ball = [&](const char* name, const Vector3& at) -> GameObject& {
        GameObject& o = Sphere(name, at, 0.2f, false);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        return o;
    };
    ball("Corner", Vector3(2.3f, 0, 2.3f));   // inside the bounding box, 1.25 outside the zone
    ball("Deep", Vector3(0.5f, 0.5f, 0.0f));  // wholly inside
    GameObject& edge = ball("Edge", Vector3(2.7f, 0, 0));  // 0.13 into the zone's turned corner
    Step();
    std::vector<std::string> events = log.Take();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Deep", "enter:Edge", "stay:Deep", "stay:Edge"}));
    edge.transform.SetPosition(Vector3(3.1f, 0, 0));
    Step();
    events = log.Take();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"exit:Edge", "stay:Deep"}));
}

// The same for a sphere zone (an exit's pull): a ball in the corner of its bounding box stays out.
TEST_F(PhysicsTest, ASphereZoneIsExactAtItsEdgeAndFindsWhatLiesWithin) {
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 2.0f, true);
    auto& log = zone.AddComponent<ContactLog>();
    for (auto [name, at] : {std::pair{"Corner", Vector3(1.8f, 1.8f, 0)}, std::pair{"Deep", Vector3(0.5f, 0, 0.5f)},
                            std::pair{"Edge", Vector3(0, 0, 2.1f)}}) {
        Sphere(name, at, 0.2f, false).AddComponent<Rigidbody>().SetIsKinematic(true);
    }
    Step();
    std::vector<std::string> events = log.Take();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Deep", "enter:Edge", "stay:Deep", "stay:Edge"}));
}

// Running humans are capsule triggers on kinematic bodies inside box and sphere zones. Each
// capsule and each zone hears each of its pairs once per step, exactly at the zones' turned
// edges, and a capsule moved out of both leaves both.
TEST_F(PhysicsTest, CapsuleTriggersInZonesAreReportedOnceToBothSides) {
    GameObject& box = Box("Box", Vector3(0, 0, 0), Vector3(4, 4, 4), true);
    box.transform.SetRotation(EulerDegrees(0, 45, 0));
    GameObject& sphere = Sphere("Sphere", Vector3(2.5f, 0, 0), 1.0f, true);
    auto capsule = [&](const char* name, const Vector3& at) -> GameObject& {
        GameObject& o = Make(name, at);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(0.2f);
        c.SetHeight(1.0f);
        c.SetIsTrigger(true);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        o.AddComponent<ContactLog>();
        return o;
    };
    GameObject& deep = capsule("Deep", Vector3(0.3f, 0, 0.3f));  // wholly in the box
    GameObject& both = capsule("Both", Vector3(2.7f, 0, 0));     // 0.13 into the box's corner, in the sphere
    GameObject& corner = capsule("Corner", Vector3(2.3f, 0, 2.3f));  // in the box's bounding box only
    auto& boxLog = box.AddComponent<ContactLog>();
    auto& sphereLog = sphere.AddComponent<ContactLog>();
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    Step();
    EXPECT_EQ(sorted(boxLog.Take()), (std::vector<std::string>{"enter:Both", "enter:Deep", "stay:Both", "stay:Deep"}));
    EXPECT_EQ(sorted(sphereLog.Take()), (std::vector<std::string>{"enter:Both", "stay:Both"}));
    EXPECT_EQ(sorted(deep.GetComponent<ContactLog>()->Take()), (std::vector<std::string>{"enter:Box", "stay:Box"}));
    EXPECT_EQ(sorted(both.GetComponent<ContactLog>()->Take()),
              (std::vector<std::string>{"enter:Box", "enter:Sphere", "stay:Box", "stay:Sphere"}));
    EXPECT_TRUE(corner.GetComponent<ContactLog>()->Take().empty());
    both.transform.SetPosition(Vector3(4.0f, 0, 0));
    Step();
    EXPECT_EQ(sorted(boxLog.Take()), (std::vector<std::string>{"exit:Both", "stay:Deep"}));
    EXPECT_EQ(sphereLog.Take(), (std::vector<std::string>{"exit:Both"}));
    EXPECT_EQ(sorted(both.GetComponent<ContactLog>()->Take()), (std::vector<std::string>{"exit:Box", "exit:Sphere"}));
}

// A box at rest falls asleep inside a zone and keeps its stay every step; setting its
// velocity wakes it and it moves.
TEST_F(PhysicsTest, SleepingBodyInTriggerStaysAndWakesOnVelocity) {
    Ground();
    GameObject& zone = Box("Zone", Vector3(0, 0.5f, 0), Vector3(4, 1, 4), true);
    GameObject& crate = Box("Crate", Vector3(0, 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f));
    auto& rb = crate.AddComponent<Rigidbody>();
    auto& log = zone.AddComponent<ContactLog>();
    int steps = 0;
    while (!rb.IsSleeping() && steps < 400) {
        Step();
        ++steps;
    }
    ASSERT_TRUE(rb.IsSleeping()) << "never fell asleep";
    log.Take();
    Step(5);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(log.Take(), std::vector<std::string>(5, "stay:Crate"));

    const Vector3 before = crate.transform.Position();
    rb.SetVelocity(Vector3(1, 0, 0));
    EXPECT_FALSE(rb.IsSleeping());
    Step(5);
    EXPECT_GT(crate.transform.Position().x - before.x, 0.02f);
}

TEST_F(PhysicsTest, ExplicitSleepStopsBodyUntilWoken) {
    GameObject& ball = Sphere("Ball", Vector3(0, 5, 0), 0.5f, false);
    auto& rb = ball.AddComponent<Rigidbody>();
    Step(5);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.Velocity(), Vector3(0.0f));
    const float y = ball.transform.Position().y;
    Step(5);
    EXPECT_FLOAT_EQ(ball.transform.Position().y, y);
    rb.WakeUp();
    Step(5);
    EXPECT_LT(ball.transform.Position().y, y - 0.05f);
}

// Reports come in creation order, whatever was destroyed before: object slots are recycled
// (the last freed first), so ordering by slot would let the history of the process reorder
// them, and with them the state changes a scene makes (the same scene played differently after
// another one).
TEST_F(PhysicsTest, ReportsComeInCreationOrderWhateverWasDestroyedBefore) {
    auto mover = [&](const std::string& name) -> GameObject& {
        GameObject& o = Sphere(name, Vector3(5, 0, 0), 0.25f, false);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        return o;
    };
    GameObject& zone = Sphere("Zone", Vector3(0, 0, 0), 1.0f, true);
    auto& log = zone.AddComponent<ContactLog>();
    // The last freed is reused first: "A" gets the second one's slots, "B" the first one's.
    GameObject& first = mover("Gone1");
    GameObject& second = mover("Gone2");
    Destroy(&first);
    Step();
    Destroy(&second);
    Step();
    GameObject& a = mover("A");
    GameObject& b = mover("B");
    Step();
    a.transform.SetPosition(Vector3(0.3f, 0, 0));
    b.transform.SetPosition(Vector3(-0.3f, 0, 0));
    Step();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"enter:A", "stay:A", "enter:B", "stay:B"}));
}

// Contact reports skip the components whose class overrides no contact call, so a crowd's
// figures are not visited component by component. Every component that does override one
// still hears it: one whose override is private, one past its object's 32nd component, one
// added after the object's first report, and one moved down the list when a component before
// it was destroyed.
TEST_F(InsideZone, ContactsReachEveryHandlerWhereverItSitsInItsObjectsList) {
    struct Plain : Component {};
    class PrivateStay : public Component {
    public:
        int stays = 0;

    private:
        void OnTriggerStay(Collider&) override { ++stays; }
    };
    auto& early = zone.AddComponent<Plain>();
    auto& hidden = zone.AddComponent<PrivateStay>();
    for (int i = 0; i < 34; ++i) zone.AddComponent<Plain>();
    auto& far = zone.AddComponent<ContactLog>();
    ASSERT_GT(zone.Components().size(), 33u);
    Step();
    EXPECT_EQ(hidden.stays, 1);
    EXPECT_EQ(far.Take(), (std::vector<std::string>{"stay:Mover"}));
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"stay:Mover"}));

    auto& late = zone.AddComponent<ContactLog>();
    Destroy(&early);  // everything after it moves one place down the list
    Step();
    EXPECT_EQ(hidden.stays, 2);
    EXPECT_EQ(late.Take(), (std::vector<std::string>{"stay:Mover"}));
    EXPECT_EQ(far.Take(), (std::vector<std::string>{"stay:Mover"}));
    Step();
    EXPECT_EQ(hidden.stays, 3);
    EXPECT_EQ(late.Take(), (std::vector<std::string>{"stay:Mover"}));
    EXPECT_EQ(far.Take(), (std::vector<std::string>{"stay:Mover"}));
    EXPECT_EQ(zoneLog.Take(), (std::vector<std::string>{"stay:Mover", "stay:Mover"}));
}
}  // namespace
}  // namespace physics_test
