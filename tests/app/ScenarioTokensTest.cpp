/*
 * Checks how app::tokenize splits one script line into words and quoted strings and drops a
 * comment. Each table row runs as a test of its own, and the tokens are turned back into plain
 * strings so that a row can list what it expects as text.
 */
#include <gtest/gtest.h>

#include "app/Scenario.h"

namespace {

struct TokenCase {
  const char* label;
  std::string line;
  std::vector<std::string> words;  // a quoted word is written with its quotes
  // Empty when the line must be accepted; otherwise the exact error text, and the words are not
  // compared.
  std::string error;
};

std::vector<std::string> wordsOf(const std::vector<app::Token>& tokens) {
  std::vector<std::string> out;
  // Putting the quotes back keeps a quoted word apart from a bare one: a quoted x comes out as
  // three characters, a bare x as one.
  for (const app::Token& t : tokens) out.push_back(t.quoted ? "\"" + t.text + "\"" : t.text);
  return out;
}

class ScenarioTokens : public ::testing::TestWithParam<TokenCase> {};

}  // namespace

// A comment starts at a `#` at the start of a line or after a blank, when a
// blank or the line's end follows; any other `#` belongs to its word.
TEST_P(ScenarioTokens, SplitWordsQuotesAndComments) {
  const TokenCase& c = GetParam();
  std::vector<app::Token> tokens;
  std::string error;
  bool ok = app::tokenize(c.line, tokens, error);
  EXPECT_EQ(ok, c.error.empty()) << error;
  // This holds for accepted lines too: their error string must still be empty.
  EXPECT_EQ(error, c.error);
  if (ok) {
    EXPECT_EQ(wordsOf(tokens), c.words);
  }
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. In HashRightAfterAQuote the # follows a quote and not a blank, so it stays a
// word and the y after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioTokens,
    ::testing::Values(
        TokenCase{"SceneIndex", "expect scene #0", {"expect", "scene", "#0"}, ""},
        TokenCase{"SceneIndexThenComment", "expect scene #12 # the menu", {"expect", "scene", "#12"}, ""},
        TokenCase{"WholeLineComment", "# the splash covers the menu", {}, ""},
        TokenCase{"IndentedComment", "   # indented", {}, ""},
        TokenCase{"BareHash", "#", {}, ""},
        TokenCase{"CommentAfterCommand", "wait 1.5 # half a second more", {"wait", "1.5"}, ""},
        TokenCase{"BareHashAtTheEnd", "wait 1.5 #", {"wait", "1.5"}, ""},
        TokenCase{"CommentAfterATab", "wait 1\t#\tthen press", {"wait", "1"}, ""},
        TokenCase{"HashBeforeACarriageReturn", "frames 2 #\r", {"frames", "2"}, ""},
        TokenCase{"HashInsideAWord", "press Canvas/Level#2", {"press", "Canvas/Level#2"}, ""},
        TokenCase{"HashEndingAWord", "press Slot# 2", {"press", "Slot#", "2"}, ""},
        TokenCase{"HashRightAfterAQuote", "expect log \"x\"# y", {"expect", "log", "\"x\"", "#", "y"}, ""},
        TokenCase{"HashInAQuote", "expect text P == \"a # b\"", {"expect", "text", "P", "==", "\"a # b\""}, ""},
        TokenCase{"HashWordAtTheStart", "#0", {"#0"}, ""},
        TokenCase{"CommentAfterAQuote", "expect log \"done\" # at last", {"expect", "log", "\"done\""}, ""},
        TokenCase{"UnterminatedQuote", "expect log \"done # at last", {}, "unterminated quoted string"}),
    [](const auto& info) { return std::string(info.param.label); });
