/*
 * Checks how records declared with the ENG_XML macros turn into XML text and back, both in memory
 * and through files. Sample() and kSampleXml are two forms of the same value, and the tests
 * compare one against the other in each direction. Further tests feed in text written by hand to
 * fix what the reader tolerates, what it refuses and what it reports. Later ones cover storing
 * received text on disk, where a refused document must leave the earlier file readable, and the
 * limits on nesting and size.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/XmlRecord.h"

namespace promo {

// The promotion documents as the cross-promotion code declares them.
enum class CrossPromoType { interstitial = 0, video = 1 };
// The names listed here are the text used in documents: a value is written as its name, and a word
// that isn't listed, such as banner, makes the read fail.
ENG_XML_ENUM(CrossPromoType, interstitial, video)
enum class CrossPromoOrientation { horizontal = 0, vertical = 1 };
ENG_XML_ENUM(CrossPromoOrientation, horizontal, vertical)

struct CrossPromoAttribute {
  std::string name;
  std::string value;
  // CrossPromoApp's own defaulted comparison needs this one to compare the elements of its
  // attribute list.
  bool operator==(const CrossPromoAttribute&) const = default;
};
ENG_XML_RECORD(CrossPromoAttribute, name, value)

struct CrossPromoApp {
  std::string bundleID;
  std::string targetAppBundleID;
  std::string iconLocalPath;
  std::string name;
  std::string developer;
  std::string description;
  int showRate = 0;
  CrossPromoType crossPromoType = CrossPromoType::interstitial;
  CrossPromoOrientation crossPromoOrientation = CrossPromoOrientation::horizontal;
  float closeDelay = 0;
  std::vector<CrossPromoAttribute> crossPromoAttributes;
  bool operator==(const CrossPromoApp&) const = default;
};
ENG_XML_RECORD(CrossPromoApp, bundleID, targetAppBundleID, iconLocalPath, name, developer, description, showRate,
               crossPromoType, crossPromoOrientation, closeDelay, crossPromoAttributes)

struct FtpAppLink {
  std::string appBundleID;
  std::string fullDirectory;
};
ENG_XML_RECORD(FtpAppLink, appBundleID, fullDirectory)
struct CrossPromoFtpManager {
  std::vector<FtpAppLink> appsLinks;
};
ENG_XML_RECORD(CrossPromoFtpManager, appsLinks)

struct Numbers {
  double d = 0;
  float f = 0;
  bool b = false;
  long long big = 0;
  unsigned u = 7;
  // Items of a list of plain values have no record name, so their elements are named after the
  // type: string here and int for counts.
  std::vector<std::string> tags;
  std::vector<int> counts;
};
ENG_XML_RECORD(Numbers, d, f, b, big, u, tags, counts)

}  // namespace promo

using namespace eng;
using namespace promo;

namespace {

CrossPromoApp Sample() {
  CrossPromoApp app;
  app.bundleID = "a.b.c";
  app.targetAppBundleID = "d.e.f";
  app.iconLocalPath = "Icons/ragdoll-racer.png";
  app.name = "Ragdoll Racer";
  app.developer = "by QuillmarkStudio";
  app.description = "";
  app.showRate = 3;
  app.crossPromoType = CrossPromoType::video;
  app.crossPromoOrientation = CrossPromoOrientation::vertical;
  app.closeDelay = 5.5f;
  app.crossPromoAttributes = {{"video", "Videos/ragdoll-racer.mp4"}, {"screenSize", "1280x720"}};
  return app;
}

// Compared as one whole string, so layout counts: CRLF line ends, two blanks of indent per level,
// both namespace declarations on the root and no line end after the closing tag. The elements
// stand in the order of the CrossPromoApp field list.
const char* kSampleXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<CrossPromoApp xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
    "  <bundleID>a.b.c</bundleID>\r\n"
    "  <targetAppBundleID>d.e.f</targetAppBundleID>\r\n"
    "  <iconLocalPath>Icons/ragdoll-racer.png</iconLocalPath>\r\n"
    "  <name>Ragdoll Racer</name>\r\n"
    "  <developer>by QuillmarkStudio</developer>\r\n"
    "  <description />\r\n"
    "  <showRate>3</showRate>\r\n"
    "  <crossPromoType>video</crossPromoType>\r\n"
    "  <crossPromoOrientation>vertical</crossPromoOrientation>\r\n"
    "  <closeDelay>5.5</closeDelay>\r\n"
    "  <crossPromoAttributes>\r\n"
    "    <CrossPromoAttribute>\r\n"
    "      <name>video</name>\r\n"
    "      <value>Videos/ragdoll-racer.mp4</value>\r\n"
    "    </CrossPromoAttribute>\r\n"
    "    <CrossPromoAttribute>\r\n"
    "      <name>screenSize</name>\r\n"
    "      <value>1280x720</value>\r\n"
    "    </CrossPromoAttribute>\r\n"
    "  </crossPromoAttributes>\r\n"
    "</CrossPromoApp>";

// Gives a test its own directory and deletes it on scope exit. The test name is read from gtest's
// current test info, which is null when no test is running, so create one only inside a test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("sh-xml-" + std::to_string(::getpid()) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by a run that died before its destructor could otherwise be met again under
    // a reused process id; remove_all on a path that isn't there is no error.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(XmlRecord, SampleIsWrittenInTheStandardForm) {
  EXPECT_EQ(xml::ToXml(Sample()), kSampleXml);
}

TEST(XmlRecord, SampleReadsBackEqual) {
  std::optional<CrossPromoApp> app = xml::FromXml<CrossPromoApp>(kSampleXml);
  ASSERT_TRUE(app);
  EXPECT_EQ(*app, Sample());
}

TEST(XmlRecord, ReadingIgnoresLayoutUnknownElementsAndKeepsDefaults) {
  // A hand-written index with a BOM, tabs, "\n" line ends, a comment and an unknown element.
  const std::string index =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<CrossPromoFtpManager>\n\t<!-- two apps -->\n\t<appsLinks>\n"
      "\t\t<FtpAppLink><appBundleID>com.x.one</appBundleID>\n\t\t\t<fullDirectory>http://h/one.xml</fullDirectory>"
      "</FtpAppLink>\n\t\t<Other>skip me</Other>\n"
      "\t\t<FtpAppLink>\n\t\t\t<fullDirectory>http://h/two.xml</fullDirectory>\n"
      "\t\t\t<appBundleID>com.x.two</appBundleID></FtpAppLink>\n\t</appsLinks>\n\t<extra>1</extra>\n"
      "</CrossPromoFtpManager>\n";
  std::optional<CrossPromoFtpManager> m = xml::FromXml<CrossPromoFtpManager>(index);
  ASSERT_TRUE(m);
  // The unknown element between the two links adds no entry, so the size is 2 and not 3.
  ASSERT_EQ(m->appsLinks.size(), 2u);
  EXPECT_EQ(m->appsLinks[0].appBundleID, "com.x.one");
  EXPECT_EQ(m->appsLinks[0].fullDirectory, "http://h/one.xml");
  EXPECT_EQ(m->appsLinks[1].appBundleID, "com.x.two");  // field order does not matter on reading
  EXPECT_EQ(m->appsLinks[1].fullDirectory, "http://h/two.xml");

  std::optional<CrossPromoApp> partial = xml::FromXml<CrossPromoApp>(
      "<CrossPromoApp><name> Spaced Name </name><showRate> 2 </showRate><crossPromoType>video</crossPromoType>"
      "</CrossPromoApp>");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->name, " Spaced Name ");  // string values keep their blanks
  EXPECT_EQ(partial->showRate, 2);
  EXPECT_EQ(partial->crossPromoType, CrossPromoType::video);
  EXPECT_EQ(partial->crossPromoOrientation, CrossPromoOrientation::horizontal);
  EXPECT_TRUE(partial->crossPromoAttributes.empty());
}

TEST(XmlRecord, DocumentsThatDoNotMatchTheRecordMapToNothing) {
  // Each why is a fragment looked for in the error text, so the rest of the wording may change.
  // For a bad field the fragment names the element, and the first showRate row also pins the path
  // from the root, CrossPromoApp/showRate.
  const struct {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"empty", "", "No document element"},
      {"not XML", "<html><body>502 Bad Gateway</body>", "Start-end tags mismatch"},
      {"another record", "<CrossPromoFtpManager />", "expected <CrossPromoApp>"},
      {"integer field", "<CrossPromoApp><showRate>three</showRate></CrossPromoApp>", "CrossPromoApp/showRate"},
      {"empty integer", "<CrossPromoApp><showRate /></CrossPromoApp>", "showRate"},
      {"enum name", "<CrossPromoApp><crossPromoType>banner</crossPromoType></CrossPromoApp>", "crossPromoType"},
      {"float field", "<CrossPromoApp><closeDelay>5,5</closeDelay></CrossPromoApp>", "closeDelay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the count below covers one document: exactly one line per failed
    // read, even though the caller also receives the error.
    LogCapture log;
    std::string error;
    EXPECT_FALSE(xml::FromXml<CrossPromoApp>(c.text, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(log.Count("XML CrossPromoApp could not be read"), 1);
  }
}

TEST(XmlRecord, EnumerationsOutsideTheirNamesKeepTheirNumber) {
  CrossPromoApp app;
  // The enum's underlying type is int, so 2 is a valid value although only 0 and 1 have names.
  // It's written as digits, and the reader takes digits back, while an unknown word is refused.
  app.crossPromoType = static_cast<CrossPromoType>(2);
  const std::string text = xml::ToXml(app);
  EXPECT_NE(text.find("<crossPromoType>2</crossPromoType>"), std::string::npos);
  std::optional<CrossPromoApp> back = xml::FromXml<CrossPromoApp>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<int>(back->crossPromoType), 2);
}

TEST(XmlRecord, NumbersAreInvariantAndPrimitiveListsUseTypeNames) {
  Numbers n;
  n.d = -0.25;
  n.f = 0.1f;
  n.b = true;
  // 2 to the power 40 is 1099511627776, beyond 32 bits, and 4000000000 on the next line is above
  // the signed 32-bit maximum of 2147483647; a conversion through a 32-bit int would lose both.
  n.big = 1LL << 40;
  n.u = 4000000000u;
  // The line break inside the last item is written as CRLF and comes back as a single line feed,
  // so the text differs from the value while the round trip doesn't.
  n.tags = {"a", "", "line1\nline2"};
  n.counts = {1, -2};
  const std::string text = xml::ToXml(n);
  for (const char* piece : {"<d>-0.25</d>", "<f>0.1</f>", "<b>true</b>", "<big>1099511627776</big>",
                            "<u>4000000000</u>", "<string>a</string>", "<string />",
                            "<string>line1\r\nline2</string>", "<int>1</int>", "<int>-2</int>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  std::optional<Numbers> back = xml::FromXml<Numbers>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->f, 0.1f);
  EXPECT_EQ(back->big, 1LL << 40);
  EXPECT_EQ(back->u, 4000000000u);
  EXPECT_EQ(back->tags, (std::vector<std::string>{"a", "", "line1\nline2"}));
  EXPECT_EQ(back->counts, (std::vector<int>{1, -2}));

  n.d = INFINITY;
  n.f = NAN;
  const std::string special = xml::ToXml(n);
  EXPECT_NE(special.find("<d>INF</d>"), std::string::npos);
  EXPECT_NE(special.find("<f>NaN</f>"), std::string::npos);
  back = xml::FromXml<Numbers>(special);
  ASSERT_TRUE(back);
  EXPECT_TRUE(std::isinf(back->d));
  EXPECT_TRUE(std::isnan(back->f));

  // A negative number for an unsigned field fails the read instead of wrapping round to
  // 4294967295.
  EXPECT_FALSE(xml::FromXml<Numbers>("<Numbers><u>-1</u></Numbers>"));
  EXPECT_FALSE(xml::FromXml<Numbers>("<Numbers><b>yes</b></Numbers>"));
  back = xml::FromXml<Numbers>("<Numbers><b>1</b><d>1E+20</d></Numbers>");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->b);
  EXPECT_EQ(back->d, 1e20);
}

// The numbers of the stored documents keep their form: the shortest text that reads back
// exactly, with a capital E; the forms the reader took before still read, the rest do not.
TEST(XmlRecord, NumberTextKeepsItsFormBothWays) {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  // Of the plain and exponent forms the shorter is used: 1E+05 has five characters against six for
  // 100000, while 123456792 stays plain. That last text isn't 123456789 because floats of this
  // size are 8 apart, and 123456792 is the nearest.
  const std::pair<float, const char*> floats[] = {
      {-0.f, "-0"},           {F::max(), "3.4028235E+38"}, {F::min(), "1.1754944E-38"}, {F::denorm_min(), "1E-45"},
      {1e5f, "1E+05"},        {123456789.f, "123456792"},  {2.5e-7f, "2.5E-07"},       {1.f / 3, "0.33333334"},
  };
  const std::pair<double, const char*> doubles[] = {
      {0.1 + 0.2, "0.30000000000000004"}, {D::max(), "1.7976931348623157E+308"}, {D::min(), "2.2250738585072014E-308"},
      {D::denorm_min(), "5E-324"},        {1e22, "1E+22"},                        {123456789012345680.0, "123456789012345680"},
      {-INFINITY, "-INF"},
  };
  // Written in its form, read back as the same value (the sign of zero too).
  auto roundTrip = [](auto member, const std::string& tag, auto value, const std::string& text) {
    Numbers n;
    n.*member = value;
    const std::string written = xml::ToXml(n);
    EXPECT_NE(written.find("<" + tag + ">" + text + "</" + tag + ">"), std::string::npos) << text;
    std::optional<Numbers> back = xml::FromXml<Numbers>(written);
    // ASSERT_TRUE returns from the lambda only, so a failing row doesn't stop the ones after it.
    ASSERT_TRUE(back) << text;
    EXPECT_EQ((*back).*member, value) << text;
    // 0 and -0 compare equal, so the sign has to be checked apart from the value.
    EXPECT_EQ(std::signbit((*back).*member), std::signbit(value)) << text;
  };
  for (auto [value, text] : floats) roundTrip(&Numbers::f, "f", value, text);
  for (auto [value, text] : doubles) roundTrip(&Numbers::d, "d", value, text);
  // Apart from INF and -INF, these are forms the writer doesn't produce: outer blanks, a plus
  // sign, a small e, a missing leading zero and a lower-case inf.
  const std::pair<const char*, double> read[] = {
      {" 1.5 ", 1.5}, {"+2", 2}, {"1e3", 1000}, {"-.5", -0.5}, {"INF", INFINITY}, {"-INF", -INFINITY}, {"inf", INFINITY},
  };
  for (auto [text, value] : read) {
    std::optional<Numbers> back = xml::FromXml<Numbers>(std::string("<Numbers><d>") + text + "</d></Numbers>");
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->d, value) << text;
  }
  for (const char* text : {"NaN", "nan"}) {
    std::optional<Numbers> back = xml::FromXml<Numbers>(std::string("<Numbers><d>") + text + "</d></Numbers>");
    ASSERT_TRUE(back) << text;
    EXPECT_TRUE(std::isnan(back->d)) << text;
  }
  // 1e400 is above the largest double, about 1.8E+308, and 1e-400 is below the smallest, about
  // 5E-324; both are refused rather than turned into INF or 0. A comma isn't taken as a decimal
  // sign either.
  for (const char* text : {"1e", "0x1p3", "1,5", "1e400", "1e-400", "++1", "1.5.2", ""})
    EXPECT_FALSE(xml::FromXml<Numbers>(std::string("<Numbers><d>") + text + "</d></Numbers>")) << text;
}

TEST(XmlRecord, DownloadedDocumentsAreStoredInTheHouseForm) {
  TempDir dir;
  const auto file = dir.path / "cross-promo-app.xml";
  const std::string downloaded =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CrossPromoApp><name>Two\nLines</name>"
      "<crossPromoAttributes><CrossPromoAttribute><name>video</name></CrossPromoAttribute></crossPromoAttributes>"
      "</CrossPromoApp>\n";
  ASSERT_TRUE(xml::ReplaceFileWithDocument(file, downloaded));
  // Only what the document held is written: no namespace declarations, and no value element for
  // the attribute that lacked one. SaveFile, by contrast, writes both for the sample.
  EXPECT_EQ(Files::ReadAll(file).value(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<CrossPromoApp>\r\n"
            "  <name>Two\r\nLines</name>\r\n"
            "  <crossPromoAttributes>\r\n"
            "    <CrossPromoAttribute>\r\n"
            "      <name>video</name>\r\n"
            "    </CrossPromoAttribute>\r\n"
            "  </crossPromoAttributes>\r\n"
            "</CrossPromoApp>");
  std::optional<CrossPromoApp> stored = xml::LoadFile<CrossPromoApp>(file);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Two\nLines");

  // Text that is not XML leaves the previous copy in place.
  LogCapture log;
  EXPECT_FALSE(xml::ReplaceFileWithDocument(file, "<CrossPromoApp><name>cut off"));
  EXPECT_TRUE(log.Contains("XML document could not be read"));
  EXPECT_TRUE(xml::LoadFile<CrossPromoApp>(file));
  EXPECT_EQ(xml::LoadFile<CrossPromoApp>(file)->name, "Two\nLines");
}

TEST(XmlRecord, FilesRoundTripAndAMissingFileIsNoError) {
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(xml::LoadFile<CrossPromoApp>(dir.path / "absent.xml"));
  // A missing file gives an empty result without a log line, while a document that can't be read
  // does log.
  EXPECT_TRUE(log.lines().empty());
  ASSERT_TRUE(xml::SaveFile(dir.path / "sample.xml", Sample()));
  EXPECT_EQ(Files::ReadAll(dir.path / "sample.xml").value(), kSampleXml);
  EXPECT_EQ(xml::LoadFile<CrossPromoApp>(dir.path / "sample.xml"), Sample());
}

namespace {
std::string Nested(int depth, std::string_view name = "a") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<" + std::string(name) + ">";
  for (int i = 0; i < depth; ++i) text += "</" + std::string(name) + ">";
  return text;
}
}  // namespace

TEST(XmlRecord, DeepOrHugeDocumentsAreRefusedAndTheFileKept) {
  // Re-indenting grows with the square of the nesting, so nesting is bounded before anything else.
  EXPECT_TRUE(xml::Reformat(Nested(xml::kMaxDepth)));
  LogCapture log;
  std::string error;
  EXPECT_FALSE(xml::Reformat(Nested(xml::kMaxDepth + 1), &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  EXPECT_FALSE(xml::Reformat(Nested(20000)));
  // The root carries the record's own name, so the nesting and not a wrong root is what gets it
  // refused.
  EXPECT_FALSE(xml::FromXml<CrossPromoFtpManager>(Nested(20000, "CrossPromoFtpManager")));
  EXPECT_TRUE(log.Contains("nested deeper"));

  // A document larger than the cap is refused unread.
  std::string big = "<CrossPromoApp><description>" + std::string(xml::kMaxDocumentBytes, 'x') + "</description></CrossPromoApp>";
  // The run of x alone is as long as the cap, so the tags around it push the text past the limit.
  EXPECT_FALSE(xml::FromXml<CrossPromoApp>(big, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;

  // Within both bounds a document may still grow past the cap once indented: 300000 leaves at
  // depth 61 take about 37 MB.
  std::string wide;
  // The input is just 1200420 characters long. At two blanks per level the 60 enclosing levels put
  // 120 blanks before each leaf, 36000000 in all, which is what goes over the cap.
  for (int i = 0; i < 60; ++i) wide += "<b>";
  for (int i = 0; i < 300000; ++i) wide += "<c/>";
  for (int i = 0; i < 60; ++i) wide += "</b>";
  EXPECT_FALSE(xml::Reformat(wide, &error));
  EXPECT_NE(error.find("indented"), std::string::npos) << error;

  TempDir dir;
  const auto file = dir.path / "doc.xml";
  ASSERT_TRUE(xml::ReplaceFileWithDocument(file, "<CrossPromoApp><name>kept</name></CrossPromoApp>"));
  EXPECT_FALSE(xml::ReplaceFileWithDocument(file, Nested(5000)));
  EXPECT_EQ(xml::LoadFile<CrossPromoApp>(file)->name, "kept");
}
