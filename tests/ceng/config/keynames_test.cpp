/*
 * Checks ceng_keys::GetId, which turns a key's text name into an integer key number. It is tested
 * against a sample of expected numbers, a list of names that must give 0, and the full ordered
 * list of 231 names, whose numbers must strictly increase and end at 322.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ceng/config/keynames.h"

namespace {

using ceng::ceng_keys::GetId;

TEST( KeyNames, NamesMapToSdlKeyNumbers )
{
    struct Case { const char* name; int key; };
    // Names are lower case. Keypad keys have bracketed names such as "[5]", and letters and
    // punctuation are named by their own single character.
    const Case cases[] = {
        { "backspace", 8 }, { "return", 13 }, { "escape", 27 }, { "space", 32 },
        { "!", 33 }, { "\"", 34 }, { "&", 38 }, { "/", 47 },
        { "0", 48 }, { "9", 57 }, { ":", 58 }, { "=", 61 }, { "@", 64 },
        { "[", 91 }, { "\\", 92 }, { "backquote", 96 }, { "a", 97 }, { "s", 115 }, { "z", 122 },
        { "delete", 127 }, { "world_0", 160 }, { "world_95", 255 },
        { "[0]", 256 }, { "[5]", 261 }, { "[9]", 265 }, { "[.]", 266 }, { "[+]", 270 },
        { "enter", 271 }, { "equals", 272 }, // keypad keys, unlike "return" and "="
        { "up", 273 }, { "page_down", 281 }, { "f1", 282 }, { "f15", 296 },
        { "numlock", 300 }, { "left_ctrl", 306 }, { "alt_gr", 313 }, { "undo", 322 },
    };
    for( const Case& c : cases )
        EXPECT_EQ( GetId( c.name ), c.key ) << c.name;
}

TEST( KeyNames, AnythingElseIsZero )
{
    // Matching is exact: changed case, surrounding spaces, a trailing newline, partial names and
    // numbered names out of range (world_96, f0, f16, [10]) all give 0.
    const char* const unknown[] = { "", "A", "Space", "SPACE", " space", "space ", "%", "world_96", "f0", "f16",
                                    "[10]", "kp_enter", "left ctrl", "ctrl", "return\n" };
    for( const char* name : unknown )
        EXPECT_EQ( GetId( name ), 0 ) << "'" << name << "'";
}

TEST( KeyNames, AllTwoHundredThirtyOneNamesHaveDistinctNumbersInTheirOrder )
{
    std::vector<std::string> names = { "backspace", "tab", "clear", "return", "pause", "escape", "space",
                                       "!", "\"", "#", "$", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
                                       "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                       ":", ";", "<", "=", ">", "?", "@",
                                       "[", "\\", "]", "^", "_", "backquote" };
    // The letters a to z, then delete, then world_0 to world_95 follow the hand-written prefix,
    // which keeps the list in ascending key order.
    for( char letter = 'a'; letter <= 'z'; ++letter )
        names.push_back( std::string( 1, letter ) );
    names.push_back( "delete" );
    for( int world = 0; world <= 95; ++world )
        names.push_back( "world_" + std::to_string( world ) );
    const std::vector<std::string> rest = {
        "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
        "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals",
        "up", "down", "right", "left", "insert", "home", "end", "page_up", "page_down",
        "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
        "numlock", "caps_lock", "scroll_lock", "right_shift", "left_shift", "right_ctrl", "left_ctrl",
        "right_alt", "left_alt", "right_meta", "left_meta", "left_super", "right_super", "alt_gr", "compose",
        "help", "print_screen", "sys_req", "break", "menu", "power", "euro", "undo" };
    // The count assertion guards the list itself, because a missing or extra name would shift
    // every comparison that follows.
    names.insert( names.end(), rest.begin(), rest.end() );
    ASSERT_EQ( names.size(), 231u );

    // Starting at 0 means the first comparison also proves that no name maps to 0.
    int previous = 0;
    for( const std::string& name : names )
    {
        const int key = GetId( name );
        EXPECT_GT( key, previous ) << name; // ascending, hence distinct and never 0
        previous = key;
    }
    // The last name, undo, must reach the largest number.
    EXPECT_EQ( previous, 322 );
}

} // namespace
