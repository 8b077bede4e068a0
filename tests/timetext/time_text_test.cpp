/*
 * Checks the conversion between a count of seconds and its text in hrs, min and sec, in both
 * directions. Tables of cases pin the text for given counts, its length, the sums read back from
 * well-formed and odd texts, and the kind and message of each failure. A last test feeds the
 * formatter's output to the parser, with and without trailing blanks, so a change to the wording
 * on one side alone shows up there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "timetext/time_text.h"

namespace tavlora::timetext {
namespace {

using Failure = TimeTextFailure;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Units start at the largest one needed and then run down to seconds, zeros included: 3600 gives
// "1 hrs 0 min 0 sec". Negative counts are not split, so -3600 stays "-3600 sec".
TEST(FormatSecondsIntoTime, GivesThePiecesTheCountNeeds) {
    struct Case {
        std::int32_t count;
        const char* text;
    };
    // kMax is 596523 * 3600 + 14 * 60 + 7. The last case gives the longest form, 24 characters:
    // six digits of hours and two each of minutes and seconds.
    for (const Case& c :
         {Case{0, "0 sec"}, Case{59, "59 sec"}, Case{60, "1 min 0 sec"}, Case{61, "1 min 1 sec"},
          Case{3599, "59 min 59 sec"}, Case{3600, "1 hrs 0 min 0 sec"},
          Case{3661, "1 hrs 1 min 1 sec"}, Case{3723, "1 hrs 2 min 3 sec"},
          Case{86400, "24 hrs 0 min 0 sec"}, Case{kMax, "596523 hrs 14 min 7 sec"},
          Case{-5, "-5 sec"}, Case{-3600, "-3600 sec"}, Case{kMin, "-2147483648 sec"},
          Case{360059999, "100016 hrs 39 min 59 sec"}}) {
        EXPECT_EQ(formatSecondsIntoTime(c.count), c.text) << c.count;
    }
}

// The lower bound is the length of "0 sec", the upper that of six-digit hours with two-digit
// minutes and seconds.
TEST(FormatSecondsIntoTime, FitsTheScoreFieldAlways) {
    for (const std::int32_t count : {kMin, -1, 0, 59, 60, 3599, 3600, 359999, 360000, kMax}) {
        const std::string text = formatSecondsIntoTime(count);
        EXPECT_GE(text.size(), 5U);
        EXPECT_LE(text.size(), 24U) << text;
    }
}

TEST(FormatTimeIntoSeconds, SumsNumberAndUnitPairs) {
    struct Case {
        std::string text;
        std::int32_t count;
    };
    // Only a number directly before an exact, lower-case unit counts; other words are skipped, so
    // the huge number before "oops" is no overflow. Pairs may repeat or come in any order: "5 sec
    // 1 min" is 5 + 60 = 65.
    for (const Case& c : {Case{"1 hrs 2 min 3 sec", 3723},
                          Case{"1 min 0 sec" + std::string(14, ' '), 60},
                          Case{"", 0},
                          Case{std::string(25, ' '), 0},
                          Case{"7", 0},
                          Case{"7 Sec", 0},
                          Case{"7 secs", 0},
                          Case{"7 sec,", 0},
                          Case{" 7 sec", 7},
                          Case{"abc 7 sec", 7},
                          Case{"5 sec 1 min", 65},
                          Case{"1 min 1 min", 120},
                          Case{"90 min", 5400},
                          Case{"-5 sec", -5},
                          Case{"-0 sec", 0},
                          Case{"007 sec", 7},
                          Case{"596523 hrs 14 min 7 sec", kMax},
                          Case{"-2147483648 sec", kMin},
                          Case{"-1 sec -2147483647 sec", kMin},
                          Case{"99999999999999999999999 oops 3 sec", 3}}) {
        const TimeTextCount result = formatTimeIntoSeconds(c.text);
        EXPECT_TRUE(result.ok()) << '"' << c.text << "\": " << result.message();
        EXPECT_EQ(result.value(), c.count) << '"' << c.text << '"';
    }
}

TEST(FormatTimeIntoSeconds, FailsAndSaysWhichCase) {
    struct Case {
        std::string text;
        Failure failure;
        const char* inMessage;
    };
    // A doubled blank leaves an empty word before the unit, hence the "\"\"" in the message. Range
    // is checked on each product and on the sum: 600000 hrs is 2160000000 seconds, too many by
    // itself, while "596523 hrs 14 min 8 sec" has parts that fit but a total one above kMax.
    for (const Case& c : {
             Case{"sec", Failure::UnitWithoutNumber, "no number before \"sec\""},
             Case{"hrs 1 sec", Failure::UnitWithoutNumber, "\"hrs\""},
             Case{"7  sec", Failure::NotANumber, "\"\" before \"sec\""},
             Case{"min sec", Failure::NotANumber, "\"min\" before \"sec\""},
             Case{"+7 sec", Failure::NotANumber, "\"+7\""},
             Case{"- sec", Failure::NotANumber, "\"-\""},
             Case{"7x min", Failure::NotANumber, "\"7x\""},
             Case{"600000 hrs", Failure::OutOfRange, "\"600000\" hrs"},
             Case{"596523 hrs 14 min 8 sec", Failure::OutOfRange, "total"},
             Case{"2147483648 sec", Failure::OutOfRange, "2147483648"},
             Case{"-2147483649 sec", Failure::OutOfRange, "-2147483649"},
             Case{"99999999999999999999999999 sec", Failure::OutOfRange,
                  "beyond what the game can count"},
             Case{"-35791395 min", Failure::OutOfRange, "\"-35791395\" min"},
             Case{"-2147483648 sec -1 sec", Failure::OutOfRange, "total"},
         }) {
        const TimeTextCount result = formatTimeIntoSeconds(c.text);
        EXPECT_FALSE(result.ok()) << '"' << c.text << '"';
        EXPECT_EQ(result.failure(), c.failure) << '"' << c.text << '"';
        EXPECT_NE(result.message().find(c.inMessage), std::string::npos)
            << '"' << c.text << "\": " << result.message();
        EXPECT_NE(result.message().find(c.text), std::string::npos) << "names the text";
    }
}

TEST(FormatTimeIntoSeconds, FirstFailureFromTheEndWins) {
    // Walking from the last token, "x sec" fails before the leading "sec" is reached.
    EXPECT_EQ(formatTimeIntoSeconds("sec 1 min x sec").failure(), Failure::NotANumber);
    // Here the last pair is good and adds 5, so the walk goes on to the leading "sec", which has
    // nothing before it.
    EXPECT_EQ(formatTimeIntoSeconds("sec 5 sec").failure(), Failure::UnitWithoutNumber);
}

TEST(TimeText, RoundTripsEveryClassOfCountWithAndWithoutTrailingBlanks) {
    // The counts sit on both sides of each change in the text's shape, such as 59 and 60 or 3599
    // and 3600, and at both ends of the range.
    for (const std::int32_t count :
         {0,      1,      59,       60,   61, 3599, 3600, 3601,  86399,    86400,
          359999, 360000, kMax - 1, kMax, -1, -59,  -60,  -3600, kMin + 1, kMin}) {
        const std::string text = formatSecondsIntoTime(count);
        // The last entry pads the text to 25 characters in all: "0 sec" gets 20 blanks. The
        // subtraction is unsigned, so a text longer than 25 would wrap to a huge count.
        for (const std::size_t blanks :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, 25 - text.size()}) {
            const TimeTextCount back = formatTimeIntoSeconds(text + std::string(blanks, ' '));
            EXPECT_TRUE(back.ok()) << text << back.message();
            EXPECT_EQ(back.value(), count) << '"' << text << "\" + " << blanks << " blanks";
        }
    }
}

}  // namespace
}  // namespace tavlora::timetext
