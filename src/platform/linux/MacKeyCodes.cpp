/*
 * Translates key positions between two sets of codes by scanning one table, which serves both
 * directions. No code appears twice on its side, so a key that translates one way comes back
 * unchanged the other way; a new entry must keep that.
 */
#include "MacKeyCodes.h"

namespace {

struct Pair {
    int mac;
    int evdev;
};

// The keys of a full-size keyboard that shortcuts use, by position.
constexpr Pair pairs[] = {
    {0, 30},   {1, 31},   {2, 32},   {3, 33},   {4, 35},   {5, 34},   {6, 44},   {7, 45},   {8, 46},   {9, 47},
    {11, 48},  {12, 16},  {13, 17},  {14, 18},  {15, 19},  {16, 21},  {17, 20},  {18, 2},   {19, 3},   {20, 4},
    {21, 5},   {22, 7},   {23, 6},   {24, 13},  {25, 10},  {26, 8},   {27, 12},  {28, 9},   {29, 11},  {30, 27},
    {31, 24},  {32, 22},  {33, 26},  {34, 23},  {35, 25},  {36, 28},  {37, 38},  {38, 36},  {39, 40},  {40, 37},
    {41, 39},  {42, 43},  {43, 51},  {44, 53},  {45, 49},  {46, 50},  {47, 52},  {48, 15},  {49, 57},  {50, 41},
    {51, 14},  {53, 1},   {96, 63},  {97, 64},  {98, 65},  {99, 61},  {100, 66}, {101, 67}, {103, 87}, {109, 68},
    {111, 88}, {115, 102}, {116, 104}, {117, 111}, {118, 62}, {119, 107}, {120, 60}, {121, 109}, {122, 59},
    {123, 105}, {124, 106}, {125, 108}, {126, 103},
};

} // namespace

namespace MacKeyCodes {

// For example, 49 gives 57, while 10 has no entry and gives nullopt.
std::optional<int> toEvdev(int macKeyCode)
{
    for (const Pair &pair : pairs) {
        if (pair.mac == macKeyCode)
            return pair.evdev;
    }
    return std::nullopt;
}

// 0 is a real result (30 gives 0), so callers must test the optional itself, not its value.
std::optional<int> fromEvdev(int evdevCode)
{
    for (const Pair &pair : pairs) {
        if (pair.evdev == evdevCode)
            return pair.mac;
    }
    return std::nullopt;
}

} // namespace MacKeyCodes
