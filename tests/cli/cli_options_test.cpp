/*
 * Checks ParseCliOptions: which option combinations it accepts, the format it picks, the values it
 * stores, and the one-line errors it gives. Each case only calls the parser, with no side effects.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

// format is compared only when ok is true.
struct OptionCase {
  std::vector<std::string> args;
  bool ok;
  OutputFormat format;
};

// Without --interval the stream keeps kDefaultStreamSeconds; with it a fraction such as 0.25 is
// kept as given.
TEST(CliOptions, StreamRefreshesEveryTenSecondsUnlessGivenAnInterval) {
  EXPECT_EQ(ParseCliOptions({"--stream"}).options.watchSeconds, kDefaultStreamSeconds);
  EXPECT_EQ(ParseCliOptions({"--stream", "--interval", "0.25"}).options.watchSeconds, 0.25);
}

// The cases fix these rules: --watch needs a positive number with nothing after it; --rounds needs
// a positive whole number and --watch or --stream; --csv and --json exclude each other, as do -4
// and -6; --filter comes once and may be empty but not malformed; --verbose takes no value;
// --stream and --interval go together and exclude --watch and --json; --events needs --watch and
// excludes --csv and --stream.
TEST(CliOptions, AcceptsAndRejects) {
  const std::vector<OptionCase> cases = {
      {{}, true, OutputFormat::Table},
      {{"--csv"}, true, OutputFormat::Csv},
      {{"--json", "--hide-local"}, true, OutputFormat::Json},
      {{"--watch", "2"}, true, OutputFormat::Table},
      {{"--watch", "0.5", "--rounds", "3", "--json"}, true, OutputFormat::Json},
      {{"--bogus"}, false, OutputFormat::Table},
      {{"--watch"}, false, OutputFormat::Table},
      {{"--watch", "abc"}, false, OutputFormat::Table},
      {{"--watch", "-1"}, false, OutputFormat::Table},
      {{"--watch", "0"}, false, OutputFormat::Table},
      {{"--watch", "1x"}, false, OutputFormat::Table},
      {{"--watch", "1", "--rounds", "0"}, false, OutputFormat::Table},
      {{"--watch", "1", "--rounds", "2.5"}, false, OutputFormat::Table},
      {{"--rounds", "2"}, false, OutputFormat::Table},
      {{"--csv", "--json"}, false, OutputFormat::Table},
      {{"-4", "--csv"}, true, OutputFormat::Csv},
      {{"-6"}, true, OutputFormat::Table},
      {{"-4", "-6"}, false, OutputFormat::Table},
      {{"--filter", "port:443 -ip:127.0.0.1", "--csv"}, true, OutputFormat::Csv},
      {{"--filter", "-nginx", "--watch", "1"}, true, OutputFormat::Table},
      {{"--filter", ""}, true, OutputFormat::Table},
      {{"--filter"}, false, OutputFormat::Table},
      {{"--filter", "port:abc"}, false, OutputFormat::Table},
      {{"--filter", "a", "--filter", "b"}, false, OutputFormat::Table},
      {{"--verbose", "--csv"}, true, OutputFormat::Csv},
      {{"--verbose=1"}, false, OutputFormat::Table},
      {{"--stream"}, true, OutputFormat::Stream},
      {{"--stream", "--interval", "2.5", "--rounds", "3", "-4"}, true, OutputFormat::Stream},
      {{"--stream", "--interval", "0"}, false, OutputFormat::Table},
      {{"--stream", "--interval", "abc"}, false, OutputFormat::Table},
      {{"--stream", "--interval"}, false, OutputFormat::Table},
      {{"--interval", "5"}, false, OutputFormat::Table},
      {{"--stream", "--watch", "5"}, false, OutputFormat::Table},
      {{"--stream", "--json"}, false, OutputFormat::Table},
      {{"--watch", "10", "--events"}, true, OutputFormat::Events},
      {{"--events"}, false, OutputFormat::Table},
      {{"--watch", "10", "--events", "--csv"}, false, OutputFormat::Table},
      {{"--stream", "--events"}, false, OutputFormat::Table},
  };
  for (const OptionCase& c : cases) {
    const CliParseResult r = ParseCliOptions(c.args);
    std::string joined;
    for (const auto& a : c.args)
      joined += a + ' ';
    // An empty error is the parser's only sign of success.
    EXPECT_EQ(r.error.empty(), c.ok) << joined << "-> " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.options.format, c.format) << joined;
    } else {
      // Every error must fit on one line.
      EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << joined;
    }
  }
}

TEST(CliOptions, WatchAndRoundsValues) {
  const CliParseResult r = ParseCliOptions({"--watch", "0.25", "--rounds", "4", "--hide-local"});
  ASSERT_TRUE(r.error.empty());
  // watchSeconds and rounds are optionals, set here because the options are given.
  EXPECT_DOUBLE_EQ(*r.options.watchSeconds, 0.25);
  EXPECT_EQ(*r.options.rounds, 4);
  EXPECT_TRUE(r.options.hideLocal);
  EXPECT_TRUE(ParseCliOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseCliOptions({"--verbose"}).options.verbose);
  EXPECT_FALSE(ParseCliOptions({}).options.verbose);
  EXPECT_TRUE(ParseCliOptions({"--csv", "--bom"}).options.byteOrderMark);
  EXPECT_FALSE(ParseCliOptions({"--csv"}).options.byteOrderMark);
}

// A double-quoted phrase becomes one term, "a b", without its quotes, so the filter holds two
// terms.
TEST(CliOptions, FilterKeepsItsTerms) {
  const CliParseResult r = ParseCliOptions({"--filter", "proc:fire \"a b\""});
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.options.filter.terms.size(), 2u);
  EXPECT_EQ(r.options.filter.terms[1].value, "a b");
  EXPECT_TRUE(ParseCliOptions({}).options.filter.Empty());
}

// Each bad term is quoted with its reason, joined by "; ", and the valid "nginx" is left out; the
// ESC byte is shown as \x1b, and the reasons follow the current language, Chinese here.
TEST(CliOptions, InvalidFilterNamesEachBadTermAndWhy) {
  const CliParseResult r = ParseCliOptions({"--filter", "foo:1 nginx port:\x1b[2J -"});
  EXPECT_EQ(r.error,
            "--filter: \"foo:1\": 未知字段：foo; \"port:\\x1b[2J\": 端口应为 0 到 65535 的整数："
            "\\x1b[2J; \"-\": “-”后缺少要排除的内容");
}

// No flag keeps both families; -4 keeps IPv4 only, and the long --ipv6 keeps IPv6 only.
TEST(CliOptions, FamiliesLikeSs) {
  const IpFamilies both = ParseCliOptions({}).options.families;
  EXPECT_TRUE(both.ipv4 && both.ipv6);
  const IpFamilies four = ParseCliOptions({"-4"}).options.families;
  EXPECT_TRUE(four.ipv4 && !four.ipv6);
  const IpFamilies six = ParseCliOptions({"--ipv6"}).options.families;
  EXPECT_TRUE(!six.ipv4 && six.ipv6);
}

}  // namespace
}  // namespace halvane
