#pragma once

#include "EventGuard.h"

#include <QFlags>

#include <functional>

class QObject;

// The layout vocabulary of the library's panels and labels, as the forms
// were designed with it.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum class TBorderStyle { bsNone, bsSingle };

enum class TBevelEdge { beLeft = 0x1, beTop = 0x2, beRight = 0x4, beBottom = 0x8 };
Q_DECLARE_FLAGS(TBevelEdges, TBevelEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBevelEdges)

inline constexpr TBevelEdges AllBevelEdges
    = TBevelEdges(TBevelEdge::beLeft) | TBevelEdge::beTop | TBevelEdge::beRight | TBevelEdge::beBottom;

enum class TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
// The handler may change the position it is given.
using TScrollEvent = std::function<void(QObject *sender, TScrollCode scrollCode, int &scrollPos)>;
