#pragma once
// A painted line of text read column by column: which pixel columns hold
// ink, where the ink starts and ends and the widest gap inside it (the
// blank between a subject and its room).

#include <vector>

namespace quib::test {

struct InkColumns {
    int First = -1;    // the first column with ink; -1 for none
    int Last = -1;     // the last column with ink
    int GapStart = -1; // the widest gap between inked columns; -1 for none
    int GapLength = 0;
};

inline InkColumns ReadInkColumns(const std::vector<bool>& ink)
{
    InkColumns r;
    for (int x = 0; x < int(ink.size()); ++x) {
        if (!ink[size_t(x)])
            continue;
        if (r.First < 0)
            r.First = x;
        else if (x - r.Last - 1 > r.GapLength)
            r.GapStart = r.Last + 1, r.GapLength = x - r.Last - 1;
        r.Last = x;
    }
    return r;
}

} // namespace quib::test
