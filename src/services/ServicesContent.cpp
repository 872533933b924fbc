// ServicesContent: reading and checking the services' assets.
#include "services/ServicesContent.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content/JsonFields.h"

namespace pellimo {
namespace {

// The parsed file, none when it is absent (defaults), or none after recording why not.
std::unique_ptr<nlohmann::json> ParseFile(const std::filesystem::path& path, const std::string& shown,
                                          ContentErrors& errors) {
    std::error_code ec;
    // With the error code the query does not throw; a path that cannot be examined counts as
    // absent and keeps the defaults.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened.
    if (!in) {
        errors.push_back({shown, "", "", "file cannot be read"});
        return nullptr;
    }
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::exception& e) {
        errors.push_back({shown, "", "", std::string("not valid JSON: ") + e.what()});
        return nullptr;
    }
}

// A listed array replaces the default back-ends instead of adding to them, so an empty array
// leaves none. Order and duplicates are kept as written.
void ReadAnalytics(const nlohmann::json& j, const std::string& shown, ServicesContent& out, ContentErrors& errors) {
    JsonFields f(j, shown, "", errors);
    if (const nlohmann::json* list = f.Array("analytics")) {
        out.analytics.clear();
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& v = (*list)[i];
            const std::string field = "analytics[" + std::to_string(i) + "]";
            bool found = false;
            for (AnalyticsBackend b : {AnalyticsBackend::EVENT_LOG, AnalyticsBackend::PROGRESSION, AnalyticsBackend::EDITOR}) {
                // Names must match AnalyticsBackendName exactly, including case. The string test
                // comes first because get would throw on another JSON type.
                if (v.is_string() && v.get<std::string>() == AnalyticsBackendName(b)) {
                    out.analytics.push_back(b);
                    found = true;
                }
            }
            // An unknown entry is recorded under its index, such as "analytics[1]", and the
            // remaining entries are still read.
            if (!found)
                f.Fail(field, &v, "not an analytics back-end (EventLogAnalytics, ProgressionAnalytics, EditorAnalytics)");
        }
    }
    f.Finish();
}

// Reads through a float because the field reader works on floats, while the setting is a double.
// Zero is accepted; a negative value is recorded and the earlier setting stays.
void ReadSeconds(JsonFields& f, const char* name, double& out) {
    float value = static_cast<float>(out);
    const nlohmann::json* raw = f.Value(name);
    f.Float(name, value);
    // Returning when the field is absent leaves the default double untouched, without rounding it
    // through float.
    if (!raw) return;
    if (value < 0.0f) {
        f.Fail(name, raw, "seconds cannot be negative");
        return;
    }
    out = value;
}

void ReadAds(const nlohmann::json& j, const std::string& shown, ServicesContent& out, ContentErrors& errors) {
    JsonFields f(j, shown, "", errors);
    ReadSeconds(f, "interstitialCloseAfterSeconds", out.adsNetwork.interstitialCloseAfterSeconds);
    ReadSeconds(f, "rewardedCloseAfterSeconds", out.adsNetwork.rewardedCloseAfterSeconds);
    const nlohmann::json* raw = f.Value("bannerHeightFraction");
    float banner = out.adsNetwork.bannerHeightFraction;
    f.Float("bannerHeightFraction", banner);
    // The lower end is excluded and the upper included: 0 is refused, 0.5 accepted. A refused
    // value leaves the default height in place.
    if (raw && (banner <= 0.0f || banner > 0.5f))
        f.Fail("bannerHeightFraction", raw, "the banner's height is a fraction of the screen above 0, at most 0.5");
    else if (raw)
        out.adsNetwork.bannerHeightFraction = banner;
    f.Finish();
}

void ReadAttribution(const nlohmann::json& j, const std::string& shown, ServicesContent& out, ContentErrors& errors) {
    JsonFields f(j, shown, "", errors);
    // The config is filled while still mutable, then handed over as a pointer to const that
    // replaces the default one.
    auto config = std::make_shared<AttributionManagerConfig>();
    f.Text("iOSAppToken", config->iOSAppToken);
    f.Text("androidAppToken", config->androidAppToken);
    f.Finish();
    out.attribution = std::move(config);
}

}  // namespace

// These names are also the spellings ReadAnalytics accepts, so changing one changes what the
// content file must say.
const char* AnalyticsBackendName(AnalyticsBackend backend) {
    switch (backend) {
    case AnalyticsBackend::EVENT_LOG: return "EventLogAnalytics";
    case AnalyticsBackend::PROGRESSION: return "ProgressionAnalytics";
    case AnalyticsBackend::EDITOR: return "EditorAnalytics";
    }
    return "?";
}

// Each file is paired with its reader and handled on its own, so a fault in one does not keep the
// others from being read. The result is always returned; callers learn of faults from `errors`.
ServicesContent ReadServicesContent(const std::filesystem::path& contentDir, ContentErrors& errors) {
    ServicesContent out;
    struct File {
        const char* name;
        void (*read)(const nlohmann::json&, const std::string&, ServicesContent&, ContentErrors&);
    };
    for (const File& file : {File{"AnalyticsManager.json", ReadAnalytics}, File{"AdsNetworkConfig.json", ReadAds},
                             File{"AttributionManagerConfig.json", ReadAttribution}}) {
        const std::filesystem::path path = contentDir / "services" / file.name;
        const std::string shown = (contentDir / "services" / file.name).generic_string();
        // A null result covers both an absent file and one whose fault ParseFile has already
        // recorded, so the reader is skipped and the defaults stay.
        if (const auto j = ParseFile(path, shown, errors)) file.read(*j, shown, out, errors);
    }
    return out;
}

}  // namespace pellimo
