/*
 * Pins the conversion between UTF-8 and Windows-1252 both ways: text the one-byte set holds must
 * come back unchanged, and what it cannot hold must turn into question marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "scores/windows1252.h"

namespace tavlora::scores {
namespace {

TEST(Windows1252, ConvertsCharactersTheSetHoldsToOneByteEach) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    // Some byte literals are split because \x takes in every hex digit after it: \xF8 run on into
    // "bing" would swallow the b.
    for (const Case& c :
         {Case{"anonymous", "anonymous"}, Case{"Zoë", "Zo\xEB"},
          Case{"Ærøskøbing",
               "\xC6r\xF8sk\xF8"
               "bing"},
          Case{"€5 – “ok”",
               "\x80"
               "5 \x96 \x93ok\x94"},
          Case{"Š™Ÿ", "\x8A\x99\x9F"}, Case{"\xC2\xA0", "\xA0"}, Case{"ÿ", "\xFF"}}) {
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Windows1252, CharactersOutsideTheSetBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    // A well-formed character gives one question mark however long it is, malformed input one for
    // each byte.
    for (const Case& c :
         {Case{"Łódź",
               "?\xF3"
               "d?"},
          Case{"日本", "??"}, Case{"שלום", "????"}, Case{"😀!", "?!"},
          Case{"\xC2\x80", "?"},  // a C1 control the set does not hold
          Case{"\xFF\xC3", "??"}, Case{"a\xE2\x82", "a??"}, Case{"\xC0\xAF", "??"},  // overlong '/'
          Case{"\xED\xA0\x80", "???"}}) {  // a UTF-16 surrogate
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Counted in an int, since a char never reaches 256.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace tavlora::scores
