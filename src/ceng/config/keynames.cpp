/*
 * Maps key names as console commands write them to key numbers, through one lookup table built on
 * the first call. The table takes the irregular names from a fixed list, then generates the digit,
 * keypad-digit, letter, world_N and function-key runs; a name found in none of them gives 0.
 */
#include "ceng/config/keynames.h"

#include <map>

namespace ceng {
namespace ceng_keys {

namespace {

// One entry of the fixed list: a lower-case name and its key number.
struct CKeyName
{
    const char* myName;
    int myKey;
};

// Named keys whose numbers do not follow from a run of names.
const CKeyName named_keys[] = {
    { "backspace", 8 }, { "tab", 9 }, { "clear", 12 }, { "return", 13 }, { "pause", 19 }, { "escape", 27 },
    { "space", 32 }, { "!", 33 }, { "\"", 34 }, { "#", 35 }, { "$", 36 }, { "&", 38 }, { "'", 39 },
    { "(", 40 }, { ")", 41 }, { "*", 42 }, { "+", 43 }, { ",", 44 }, { "-", 45 }, { ".", 46 }, { "/", 47 },
    { ":", 58 }, { ";", 59 }, { "<", 60 }, { "=", 61 }, { ">", 62 }, { "?", 63 }, { "@", 64 },
    { "[", 91 }, { "\\", 92 }, { "]", 93 }, { "^", 94 }, { "_", 95 }, { "backquote", 96 }, { "delete", 127 },
    // The keypad: "enter" and "equals" are not "return" and "=".
    { "[.]", 266 }, { "[/]", 267 }, { "[*]", 268 }, { "[-]", 269 }, { "[+]", 270 }, { "enter", 271 },
    { "equals", 272 },
    { "up", 273 }, { "down", 274 }, { "right", 275 }, { "left", 276 }, { "insert", 277 }, { "home", 278 },
    { "end", 279 }, { "page_up", 280 }, { "page_down", 281 },
    { "numlock", 300 }, { "caps_lock", 301 }, { "scroll_lock", 302 }, { "right_shift", 303 },
    { "left_shift", 304 }, { "right_ctrl", 305 }, { "left_ctrl", 306 }, { "right_alt", 307 },
    { "left_alt", 308 }, { "right_meta", 309 }, { "left_meta", 310 }, { "left_super", 311 },
    { "right_super", 312 }, { "alt_gr", 313 }, { "compose", 314 }, { "help", 315 }, { "print_screen", 316 },
    { "sys_req", 317 }, { "break", 318 }, { "menu", 319 }, { "power", 320 }, { "euro", 321 }, { "undo", 322 },
};

std::map<std::string, int> MakeTable()
{
    std::map<std::string, int> table;
    for( const CKeyName& key : named_keys )
        table[ key.myName ] = key.myKey;
    // Digit "5" gives '0' + 5 = 53, and its keypad form "[5]" gives 256 + 5 = 261.
    for( int digit = 0; digit <= 9; ++digit )
    {
        table[ std::to_string( digit ) ] = '0' + digit;
        table[ "[" + std::to_string( digit ) + "]" ] = 256 + digit;
    }
    // Only lower-case letters are entered, so "A" finds nothing and gives 0.
    for( char letter = 'a'; letter <= 'z'; ++letter )
        table[ std::string( 1, letter ) ] = letter;
    // world_0 to world_95 take 160 to 255.
    for( int world = 0; world <= 95; ++world )
        table[ "world_" + std::to_string( world ) ] = 160 + world;
    // f1 gives 282 and f15 gives 296, following page_down at 281.
    for( int f = 1; f <= 15; ++f )
        table[ "f" + std::to_string( f ) ] = 281 + f;
    return table;
}

} // namespace

int GetId( const std::string& name )
{
    // A function-local static is built once, on the first call; since C++11 its initialisation is
    // thread-safe.
    static const std::map<std::string, int> table = MakeTable();
    const std::map<std::string, int>::const_iterator found = table.find( name );
    return found == table.end() ? 0 : found->second;
}

} // namespace ceng_keys
} // namespace ceng
