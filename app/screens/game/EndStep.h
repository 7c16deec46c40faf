#pragma once
// The steps of the end-of-match sequence (EndSequence). Which step follows which is
// written out in the sequence's handlers; the numbers carry no order, they stay as they
// are because tools print them and runs are compared by them.
//
// 0 while the match runs, 1 start, 23/24 jingle and pause, 2-6 the game-over picture
// (load, fade in, hold, fade out, free), 7 the result by mode, 8-14 the solitaire level-up
// with its picture, 15-21 the achievement checks, 22 the finished board, 25-27 the
// campaign field's outcome.
#include <cstdint>

enum EndStep : int32_t {
  EndIdle = 0,
  EndStart = 1,
  EndLoadPicture = 2,
  EndFadeIn = 3,
  EndHold = 4,
  EndFadeOut = 5,
  EndFreePicture = 6,
  EndResult = 7,
  EndLevelUp = 8,
  EndLevelIntro = 9,
  EndLoadLevelPicture = 10,
  EndLevelFadeIn = 11,
  EndLevelHold = 12,
  EndLevelFadeOut = 13,
  EndLevelDone = 14,
  EndCheckHighestScore = 15,
  EndCheckLowestScore = 16,
  EndCheckMostCards = 17,
  EndCheckNothing = 18,
  EndCheckDifference = 19,
  EndCheckFewestCards = 20,
  EndCheckWishstones = 21,
  EndFinished = 22,
  EndJingle = 23,
  EndPause = 24,
  EndCampaignStart = 25,
  EndCampaignMessage = 26,
  EndCampaignResult = 27,
};

// How many steps there are, for the check that the sequence gives each one a handler.
constexpr int EndStepCount = 28;
