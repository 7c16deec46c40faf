#pragma once
// What the in-game screen asks a seat (its input handlers, its help line and a LAN
// client's request) is the seat's PlayerPhase, except for one screen-only type: a piece
// choice while the colour's own piece stands at the end of its path, so another piece
// must move.

constexpr int RequestChooseOverflowPiece = 7;
