#pragma once
// The message-box protocol: a screen opens a box with its own number for the question
// (a tag), a text and a layout; the box reports the tag and the pressed button to the
// screen's notify.

// The requester's number for a question. Several screens reuse the small numbers for
// their own questions; the names say which screen asks what.
namespace MessageBoxTag {
constexpr int LocalgameCannotStart = 0;  // local set-up: not enough or inactive seats
constexpr int LobbyCannotStart = 0;      // lobby: the host may not start yet
constexpr int HostFailed = 0;            // host set-up: the game could not be opened
constexpr int NewGame = 1;               // in-game menu: start a new match?
constexpr int Password = 1;              // client menu (big box): the game's password
constexpr int ExitGame = 2;              // in-game: leave the match?
constexpr int Connecting = 2;            // client menu: a connection is being made
constexpr int CardPlayError = 3;         // in-game: the card skips a closer card
constexpr int GameFull = 3;              // client menu: every seat of the game is taken
constexpr int ConnectFailed = 3;         // client menu: the connection failed
constexpr int ShowWinner = 4;            // in-game: the winners of the match
constexpr int NoGameChosen = 4;          // client menu: Join with no game chosen or typed
constexpr int DiscardCardBonus = 5;      // in-game: the Moorvale discard-card bonus
constexpr int WishStones = 6;            // in-game: three wish stones of one colour (timed)
constexpr int ResetCampaign = 7;         // options: reset the campaign progress?
constexpr int LoseSolitaireData = 59;    // campaign map: starting loses saved progress
constexpr int ConnectionLost = 4919;     // any screen, for the network game: connection ended
}  // namespace MessageBoxTag

// The button layouts of a box.
namespace MessageBoxType {
constexpr int Ok = 0;                // Ok, centred
constexpr int Continue = 1;          // Continue, centred
constexpr int CancelOk = 2;          // Cancel left, Ok right
constexpr int NoYes = 3;             // No left, Yes right
constexpr int Cancel = 4;            // Cancel, centred
constexpr int BackContinue = 5;      // Back left, Continue right
constexpr int TextEntry = 6;         // text entry, Back left, Continue right
constexpr int DiscardOrEndTurn = 7;  // DiscardCard left, EndTurn right
constexpr int TimedPicture = 8;      // a picture for five seconds, no buttons, no report
}  // namespace MessageBoxType

// The control ids a box reports as the pressed button.
namespace MessageBoxButton {
constexpr int CancelLeft = 1;
constexpr int CancelCentred = 2;
constexpr int OkRight = 3;
constexpr int OkCentred = 4;
constexpr int ContinueRight = 5;
constexpr int ContinueCentred = 6;
constexpr int Back = 7;
constexpr int No = 8;
constexpr int Yes = 9;
constexpr int TextEntry = 10;  // never reported as a press
constexpr int DiscardCard = 11;
constexpr int EndTurn = 12;
constexpr int Label = 13;  // the text label, not a button
}  // namespace MessageBoxButton
