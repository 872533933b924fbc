// Parsing UI scripts. Each operation reads its arguments by position with the same checks as the
// content readers, so a bad line names its file and line, the argument and its value.
#include "game/UiScript.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/UiStateJson.h"
#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

using nlohmann::json;
using Run = decltype(UiScriptStep::run);

// The arguments of one line and where to report their faults.
struct Args {
    // Refers to the JSON parsed for the current line, and errors to the list owned by Parse, so an
    // Args must not outlive that line. Builders copy the values they read into their lambdas for
    // this reason.
    const json& array;
    std::string file;
    ContentErrors& errors;

    std::string Field(size_t i) const { return "args[" + std::to_string(i) + "]"; }
    // An index past the end is reported with an empty value instead of being read from the array.
    void Fail(size_t i, const std::string& message) {
        errors.push_back({file, Field(i), i < array.size() ? ShortJson(array[i]) : "", message});
    }
    // Builders call this before any positional reader, because the readers index the array without
    // a bounds check of their own.
    bool Count(size_t n) {
        if (array.size() == n) return true;
        errors.push_back({file, "args", ShortJson(array),
                          "expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s")});
        return false;
    }
    // The JSON library stores parsed non-negative integers as unsigned and negative ones as
    // signed, so 3 passes through the second test and -3 through the first. 3.0 is a
    // floating-point value and is refused, as is 2147483648, one above the limit. The 0 returned
    // after a fault is only a placeholder, since Parse drops the step.
    int32_t Int(size_t i) {
        const json& v = array[i];
        if (v.is_number_integer()) {
            const auto n = v.get<int64_t>();
            if (!v.is_number_unsigned() && n >= std::numeric_limits<int32_t>::min() &&
                n <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(n);
            if (v.is_number_unsigned() &&
                v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(v.get<uint64_t>());
        }
        Fail(i, "expected a whole number in the int32 range");
        return 0;
    }
    float Float(size_t i) {
        const json& v = array[i];
        // The range is tested as a double before narrowing, so 1e39 is reported rather than turned
        // into an infinite float.
        if (v.is_number() && std::isfinite(v.get<double>()) &&
            std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
            return v.get<float>();
        Fail(i, "expected a finite number");
        return 0.0f;
    }
    std::optional<float> OptionalFloat(size_t i) {
        if (array[i].is_null()) return std::nullopt;
        return Float(i);
    }
    bool Bool(size_t i) {
        if (array[i].is_boolean()) return array[i].get<bool>();
        Fail(i, "expected true or false");
        return false;
    }
    engine::Vector3 Point(size_t i) {
        const json& v = array[i];
        if (v.is_array() && v.size() == 3) {
            engine::Vector3 p{0.0f};
            bool good = true;
            for (int k = 0; k < 3; ++k) {
                // Once one component is bad, the short circuit keeps the later ones from being
                // read; get on a value that is not a number would throw.
                good = good && v[k].is_number() && std::isfinite(v[k].get<double>());
                if (good) p[k] = v[k].get<float>();
            }
            if (good) return p;
        }
        Fail(i, "expected [x, y, z] of finite numbers");
        return engine::Vector3{0.0f};
    }
    std::optional<engine::Vector3> OptionalPoint(size_t i) {
        if (array[i].is_null()) return std::nullopt;
        return Point(i);
    }
    pellimo::Wave Wave(size_t i) {
        // A value that is not a string simply compares unequal, so it ends in the error below and
        // needs no type check.
        if (array[i] == "FIRST") return pellimo::Wave::FIRST;
        if (array[i] == "SECOND") return pellimo::Wave::SECOND;
        Fail(i, "expected \"FIRST\" or \"SECOND\"");
        return pellimo::Wave::FIRST;
    }
};

using Builder = std::function<Run(Args&)>;

// Adapts a call that needs only the screens to the common Run signature by ignoring the time scale
// setter. TimeScale needs that setter and so builds its own lambda.
template <class F>
Run Call(F f) {
    return [f](IGameScreens& s, const std::function<void(float)>&) { f(s); };
}

// Maps each operation name to a builder that checks the arguments while parsing and returns a
// closure holding the converted values, so replaying a step reads no JSON. The table is built on
// the first call and shared afterwards. Its sorted order is also the order of names in the unknown
// operation message.
const std::map<std::string, Builder, std::less<>>& Operations() {
    static const std::map<std::string, Builder, std::less<>> table = {
        {"SetState",
         [](Args& a) -> Run {
             if (!a.Count(2)) return {};
             std::optional<UiState> state;
             // A JSON null leaves the optional empty, and SetState is then called without a state.
             if (!a.array[0].is_null()) {
                 state = ReadUiState(a.array[0], {a.file, "args[0]"}, a.errors);
             }
             const auto delay = a.OptionalFloat(1);
             return Call([state, delay](IGameScreens& s) { s.SetState(state, delay); });
         }},
        {"SetCoins",
         [](Args& a) -> Run {
             if (!a.Count(3)) return {};
             // The readers do not stop at a fault, so a line with a bad count and a bad flag
             // yields two errors at once.
             const int32_t coins = a.Int(0);
             const bool animate = a.Bool(1);
             const auto from = a.OptionalPoint(2);
             return Call([=](IGameScreens& s) { s.SetCoins(coins, animate, from); });
         }},
        {"SetCoinsWithAnimation",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const int32_t coins = a.Int(0);
             return Call([=](IGameScreens& s) { s.SetCoinsWithAnimation(coins); });
         }},
        {"ResetLevelCompleteBonusAmount",
         [](Args& a) -> Run {
             if (!a.Count(0)) return {};
             return Call([](IGameScreens& s) { s.ResetLevelCompleteBonusAmount(); });
         }},
        {"SetPoints",
         [](Args& a) -> Run {
             if (!a.Count(3)) return {};
             const int32_t points = a.Int(0), max = a.Int(1);
             const pellimo::Wave wave = a.Wave(2);
             return Call([=](IGameScreens& s) { s.SetPoints(points, max, wave); });
         }},
        {"SetBonusLevelTimeLeft",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const float t = a.Float(0);
             return Call([=](IGameScreens& s) { s.SetBonusLevelTimeLeft(t); });
         }},
        {"ShowLightningOnGameScreen",
         [](Args& a) -> Run {
             if (!a.Count(0)) return {};
             return Call([](IGameScreens& s) { s.ShowLightningOnGameScreen(); });
         }},
        {"PlayBonusLevelStartBurst",
         [](Args& a) -> Run {
             if (!a.Count(0)) return {};
             return Call([](IGameScreens& s) { s.PlayBonusLevelStartBurst(); });
         }},
        {"OnShouldExclamateShopButton",
         [](Args& a) -> Run {
             if (!a.Count(0)) return {};
             return Call([](IGameScreens& s) { s.OnShouldExclamateShopButton(); });
         }},
        {"OnDeactivateExclamateShopButton",
         [](Args& a) -> Run {
             if (!a.Count(0)) return {};
             return Call([](IGameScreens& s) { s.OnDeactivateExclamateShopButton(); });
         }},
        {"Fade",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const bool out = a.Bool(0);
             return Call([=](IGameScreens& s) { s.Fade(out); });
         }},
        {"SpawnHumansCounter",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const engine::Vector3 p = a.Point(0);
             return Call([=](IGameScreens& s) { s.SpawnHumansCounter(p); });
         }},
        {"SetActive",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const bool on = a.Bool(0);
             return Call([=](IGameScreens& s) { s.SetActive(on); });
         }},
        {"TimeScale",
         [](Args& a) -> Run {
             if (!a.Count(1)) return {};
             const float scale = a.Float(0);
             // Fail only records the fault and a step is still returned; Parse discards it because
             // the error count has grown.
             if (scale < 0.0f) a.Fail(0, "a time scale is not negative");
             return [=](IGameScreens&, const std::function<void(float)>& set) { set(scale); };
         }},
    };
    return table;
}

std::string Trim(std::string_view s) {
    // The carriage return is trimmed too, so files with CRLF line ends parse the same way. Text
    // made of blanks only becomes empty.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

UiScript UiScript::Parse(std::string_view text, const std::string& fileName) {
    UiScript script;
    ContentErrors errors;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    double last = 0.0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so reported numbers match the file.
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = fileName + ":" + std::to_string(lineNo);
        std::istringstream words(line);
        std::string secondsText, operation;
        // The first two words are split at whitespace and the remainder of the line is taken
        // whole, so the JSON may contain spaces. A missing operation stays empty and is reported
        // as unknown.
        words >> secondsText >> operation;
        std::string rest;
        std::getline(words, rest);
        rest = Trim(rest);

        char* end = nullptr;
        const double seconds = std::strtod(secondsText.c_str(), &end);
        // Testing where strtod stopped refuses trailing text such as "0.5s", and the finite test
        // refuses "inf" and "nan", which strtod accepts.
        if (secondsText.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0) {
            errors.push_back({where, "seconds", secondsText, "expected a time in seconds >= 0"});
            continue;
        }
        // Equal times are allowed, so several operations can share one moment.
        if (seconds < last) {
            errors.push_back({where, "seconds", secondsText,
                              "earlier than the line before (" + std::to_string(last) + ")"});
            continue;
        }
        const auto op = Operations().find(operation);
        if (op == Operations().end()) {
            std::string names;
            for (const auto& [name, _] : Operations()) names += (names.empty() ? "" : ", ") + name;
            errors.push_back({where, "operation", operation, "unknown operation (one of " + names + ")"});
            continue;
        }
        // Exceptions are turned off, so malformed JSON comes back as a discarded value and is
        // reported with its line. Missing arguments count as an empty array, which lets an
        // operation without arguments be written as its name alone.
        const json args = json::parse(rest.empty() ? "[]" : rest, nullptr, false);
        if (args.is_discarded() || !args.is_array()) {
            errors.push_back({where, "args", rest, "expected a JSON array of arguments"});
            continue;
        }
        // The readers return placeholder values after a fault, so growth of the error list is what
        // shows that this line failed.
        const size_t before = errors.size();
        Args a{args, where, errors};
        Run run = op->second(a);
        if (errors.size() != before || !run) continue;
        // Moves on only after an accepted line. With lines at 1, 5 and 2 where the one at 5 has an
        // unknown operation, 2 is compared with 1 and draws no second error.
        last = seconds;
        script.steps.push_back({seconds, lineNo, operation, std::move(run)});
    }
    // Thrown after the whole text is read, so one attempt lists the faults of all lines, and a
    // script with any fault is never returned in part.
    if (!errors.empty()) throw ContentLoadError(std::move(errors));
    return script;
}

UiScript UiScript::Load(const std::string& path) {
    // Binary mode passes the bytes on unchanged; Trim deals with carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentLoadError({{path, "", "", "cannot be read"}});
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace pellimo
