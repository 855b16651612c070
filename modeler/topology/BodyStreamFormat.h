#ifndef FACETRON_TOPOLOGY_BODYSTREAMFORMAT_H
#define FACETRON_TOPOLOGY_BODYSTREAMFORMAT_H

#include <initializer_list>

namespace Facetron {

// Framing shared by the writer and the reader of the saved body stream.
namespace bodystream {

inline constexpr char kMagic[] = {'F', 'a', 'c', 'e', 't', 'r', 'o', 'n'};
inline constexpr int kMagicSize = 8;
// The layout written; streams from 1 up to it are read.
inline constexpr int kCurrentVersion = 1000;
// Streams that start without the magic: their first word must be this, and they are read as
// this version.
inline constexpr int kOldLayoutFirstWord = 1000;
inline constexpr int kOldLayoutVersion = 999;
// Every count is below this, which bounds the index tables before anything is allocated.
inline constexpr int kCountLimit = 10000000;

// Counts that a stream may announce: each in 0 .. kCountLimit - 1; vertices, edges and faces
// all absent or all present; no more surfaces than faces, no more curves than edges, and at
// least three edges a face.
inline bool countsAreConsistent(int v, int e, int f, int s, int c) {
    for (const int n : {v, e, f, s, c}) {
        if (n < 0 || n >= kCountLimit) {
            return false;
        }
    }
    return (e == 0) == (v == 0) && (e == 0) == (f == 0) && f >= s && e >= c && e >= 3 * f;
}

}  // namespace bodystream
}  // namespace Facetron

#endif
