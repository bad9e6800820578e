// Mapping the promotion and settings records: what a start-up pays for its documents.
#include <benchmark/benchmark.h>

#include "engine/data/JsonRecord.h"
#include "engine/data/XmlRecord.h"

namespace bench {
// Times writing a nested record as XML and reading it back from XML and JSON, with a short and a
// long attribute list. Sample builds the record, and each benchmark prepares its input before the
// timed loop, so only the conversion is measured. The readers parse text made by the matching
// writer, so changing a field list changes their input too.
enum class Kind { interstitial, video };
ENG_XML_ENUM(Kind, interstitial, video)
struct Attribute {
  std::string name, value;
};
ENG_XML_RECORD(Attribute, name, value)
ENG_JSON_RECORD(Attribute, name, value)
struct App {
  std::string bundleID = "a.b.c", targetAppBundleID = "d.e.f", iconLocalPath = "Icons/x.png", name = "X",
              developer = "by someone", description;
  int showRate = 3;
  Kind crossPromoType = Kind::video;
  float closeDelay = 5.5f;
  std::vector<Attribute> crossPromoAttributes;
};
// Carries crossPromoType, which the JSON list below leaves out, so the two read timings do not
// cover identical fields.
ENG_XML_RECORD(App, bundleID, targetAppBundleID, iconLocalPath, name, developer, description, showRate, crossPromoType,
               closeDelay, crossPromoAttributes)
ENG_JSON_RECORD(App, bundleID, targetAppBundleID, iconLocalPath, name, developer, description, showRate, closeDelay,
                crossPromoAttributes)

App Sample(int attributes) {
  App a;
  // A count of 2 gives key0 and key1; zero or less leaves the list empty.
  for (int i = 0; i < attributes; ++i) a.crossPromoAttributes.push_back({"key" + std::to_string(i), "value"});
  return a;
}
}  // namespace bench

static void BM_XmlWrite(benchmark::State& state) {
  const bench::App app = bench::Sample(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::xml::ToXml(app));
}
BENCHMARK(BM_XmlWrite)->Arg(2)->Arg(200);

static void BM_XmlRead(benchmark::State& state) {
  const std::string text = eng::xml::ToXml(bench::Sample(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(eng::xml::FromXml<bench::App>(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XmlRead)->Arg(2)->Arg(200);

static void BM_JsonRead(benchmark::State& state) {
  const std::string text = eng::json::ToJson(bench::Sample(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(eng::json::FromJson<bench::App>(text));
  // Counts the full text once per iteration, making throughput comparable between 2 and 200
  // attributes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRead)->Arg(2)->Arg(200);
