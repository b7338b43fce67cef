/*
 * Checks how a developer's name is taken out of AppStream metainfo XML, and how XML character
 * references are decoded. Developer cases go through AppStreamDeveloperName and reference cases
 * through DecodeXmlText. Two recorded metainfo documents from the identity test data are read
 * whole and passed through the same function. The cases fix which element wins when several name
 * the developer, that translated copies are skipped, and that any input the parser cannot use
 * gives an empty string.
 */
#include "platform/linux/appstream.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform_linux/identity_test_support.h"

namespace halvane {
namespace {

// One document and the developer name expected from it; `what` only labels the case in failure
// output.
struct DeveloperCase {
  const char* what;
  const char* xml;
  const char* developer;
};

class AppStreamDeveloperTest : public ::testing::TestWithParam<DeveloperCase> {};

TEST_P(AppStreamDeveloperTest, FindsUntranslatedDeveloper) {
  EXPECT_EQ(AppStreamDeveloperName(GetParam().xml), GetParam().developer) << GetParam().what;
}

// A developer element's name child goes before a developer_name element, even when it comes later
// in the document. A developer_name carrying xml:lang is a translation and is skipped.
// Commented-out, empty, unclosed and non-XML input all give an empty name.
INSTANTIATE_TEST_SUITE_P(
    Documents, AppStreamDeveloperTest,
    ::testing::Values(
        DeveloperCase{"developer_name",
                      "<component><developer_name>GNOME Project</developer_name></component>",
                      "GNOME Project"},
        DeveloperCase{"translations are skipped",
                      "<component><developer_name xml:lang=\"de\">GNOME-Projekt</developer_name>"
                      "<developer_name>GNOME Project</developer_name></component>",
                      "GNOME Project"},
        DeveloperCase{"developer/name goes before developer_name",
                      "<component><developer_name>Old</developer_name>"
                      "<developer id=\"org.kde\"><name>KDE</name></developer></component>",
                      "KDE"},
        DeveloperCase{"the component's own name is not the developer",
                      "<component><name>App</name><developer_name>Dev</developer_name></component>",
                      "Dev"},
        DeveloperCase{
            "entities and white space",
            "<developer_name>\n  Tom &amp; Jerry&#x2019;s\n  Tools &#169; </developer_name>",
            "Tom & Jerry\xE2\x80\x99s Tools \xC2\xA9"},
        DeveloperCase{"unknown entity kept", "<developer_name>A &nbsp; B</developer_name>",
                      "A &nbsp; B"},
        DeveloperCase{"commented out", "<!-- <developer_name>Ghost</developer_name> -->", ""},
        DeveloperCase{"empty developer", "<developer/><developer_name/>", ""},
        DeveloperCase{"unclosed tag", "<component><developer_name", ""},
        DeveloperCase{"not XML", "\x89PNG\r\n\x1a\n", ""}));

// Carries its own PrintTo, so gtest prints only the label for a parameter and not texts of several
// megabytes.
struct DecodeCase {
  const char* what;
  std::string text;
  std::string decoded;
  friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }
};

class DecodeXmlTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeXmlTextTest, DecodesReferences) {
  EXPECT_EQ(DecodeXmlText(GetParam().text), GetParam().decoded) << GetParam().what;
}

// Numeric references take at most eight digits: &#00000065; gives A, while nine digits stay as
// written. A reference without its semicolon, or with the semicolon out of reach, is kept. In the
// last case, 3 << 20 ampersands plus #38; decode to the same 3 MiB count, because the final & and
// #38; become one &.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeXmlTextTest,
    ::testing::Values(
        DecodeCase{"named", "&lt;a&gt; &amp; &quot;b&quot; &apos;", "<a> & \"b\" '"},
        DecodeCase{"longest numeric reference", "&#00000065;&#x0010FFFF", "A&#x0010FFFF"},
        DecodeCase{"nine digits are kept", "&#000000065;", "&#000000065;"},
        DecodeCase{"surrogate kept", "&#xD800;", "&#xD800;"},
        DecodeCase{"semicolon out of reach", "&amp         ;", "&amp         ;"},
        DecodeCase{"ampersands before a reference", "&&&&amp;&", "&&&&&"},
        DecodeCase{"megabytes of ampersands", std::string(3 << 20, '&'), std::string(3 << 20, '&')},
        DecodeCase{"megabytes of ampersands, then a reference", std::string(3 << 20, '&') + "#38;",
                   std::string(3 << 20, '&')}),
    [](const auto& caseInfo) { return std::to_string(caseInfo.index); });

TEST(AppStreamRecorded, ReadsMetainfoFiles) {
  using identity_test::IdentityDataFile;
  using identity_test::ReadWholeFile;
  EXPECT_EQ(AppStreamDeveloperName(ReadWholeFile(
                IdentityDataFile("metainfo/de.urwpp.URWCoreFontSetLevel2.metainfo.xml"))),
            "URW++ Design and Development GmbH");
  EXPECT_EQ(AppStreamDeveloperName(
                ReadWholeFile(IdentityDataFile("metainfo/org.example.netmeter.metainfo.xml"))),
            "Example Tools Ltd & Co.");
}

}  // namespace
}  // namespace halvane
