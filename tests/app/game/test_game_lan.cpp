// The in-game screen's LAN side on this machine: the chat panel as a player types
// into it (an input script through the engine's own loop), the chat log, and the
// host's checks of a client's answer before anything is applied.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "logic/rules/Card.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"
#include "net/serial/QzMemorySerializer.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/layout/LayoutData.h"
#include "tests/app/game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// What the chat showed after a frame.
struct ChatFrame {
  std::string line;
  bool editing = false;
  int scroll = 0;
  int queued = 0;  // chat messages waiting for the host
};

// The screen driven by the engine's loop with an input script.
class ChatScreenTest : public GameScreenTest {
 protected:
  void SetUp() override {
    scriptPath_ =
        std::filesystem::temp_directory_path() / ("druvan-chat-" + std::to_string(::getpid()) + ".txt");
    setenv("DRUVAN_INPUT_SCRIPT", scriptPath_.c_str(), 1);
    GameScreenTest::SetUp();
    unsetenv("DRUVAN_INPUT_SCRIPT");
  }
  void TearDown() override {
    theNetworkGame = nullptr;
    GameScreenTest::TearDown();
    std::filesystem::remove(scriptPath_);
  }

  // Runs the host's screen for the frames; the script must be written before SetUp.
  void run(int frames) {
    current = this;
    theEngine->System_SetState(HGE_FRAMEFUNC, &ChatScreenTest::frame);
    theEngine->System_SetState(HGE_RENDERFUNC, &ChatScreenTest::render);
    theEngine->System_SetState(HGE_EXITAFTERFRAMES, frames);
    theEngine->System_Start();
    current = nullptr;
  }

  static bool frame() {
    current->screen->update(theEngine->Timer_GetDelta());
    ChatFrame shown;
    const ChatPanel& chat = current->screen->chatPanel();
    shown.line = chat.line();
    shown.editing = chat.editing();
    shown.scroll = chat.scroll();
    shown.queued = current->network.toServer.size();
    current->frames[theEngine->Timer_GetFrame()] = shown;
    return false;
  }
  static bool render() {
    theEngine->Gfx_BeginScene();
    current->screen->render();
    theEngine->Gfx_EndScene();
    return false;
  }

  static void writeScript(const std::string& text) {
    std::ofstream(std::filesystem::temp_directory_path() /
                  ("druvan-chat-" + std::to_string(::getpid()) + ".txt"))
        << text;
  }

  NetworkGame network;
  std::map<int, ChatFrame> frames;
  static ChatScreenTest* current;

 private:
  std::filesystem::path scriptPath_;
};

ChatScreenTest* ChatScreenTest::current = nullptr;

// The script for the editing test: frames 1 to 12 fixed, then 60 'W's, then Esc.
std::string editingScript() {
  std::string s =
      "1 mouse 100 700\n"
      "2 click left\n"      // editing starts with the cursor alone
      "3 key 0x41 0x61\n"   // a
      "4 key 8\n"           // Backspace: the cursor alone again
      "5 key 8\n"           // Backspace on the cursor alone: nothing
      "6 key 13\n"          // Enter on an empty line: nothing is sent, the line goes on editing
      "7 click left\n"      // still editing
      "8 key 0x48 0x48\n"   // H
      "9 key 0x49 0x69\n"   // i
      "10 key 0 0x23\n"     // '#' is not taken
      "11 key 0x31 0x21\n"  // !
      "12 key 13\n"         // sent; the next line can be typed at once
      "13 click left\n";
  for (int i = 0; i < 260; ++i) s += std::to_string(14 + i) + " key 0x57 0x57\n";
  s += "274 key 27\n";  // Esc: the line goes, nothing is sent
  return s;
}

class ChatEditingTest : public ChatScreenTest {
 protected:
  void SetUp() override {
    writeScript(editingScript());
    ChatScreenTest::SetUp();
  }
};

TEST_F(ChatEditingTest, TypingSendingWidthAndEsc) {
  theNetworkGame = &network;
  startMatch(GameMode::LanHostClassic, {{false, 0}, {false, 0}});
  run(276);
  EXPECT_EQ(frames[2].line, "_");
  EXPECT_TRUE(frames[2].editing);
  EXPECT_EQ(frames[3].line, "a_");
  EXPECT_EQ(frames[4].line, "_");
  EXPECT_EQ(frames[5].line, "_");
  EXPECT_EQ(frames[6].line, "_");
  EXPECT_TRUE(frames[6].editing);
  EXPECT_EQ(frames[6].queued, 0);
  EXPECT_EQ(frames[11].line, "Hi!_");
  EXPECT_EQ(frames[12].line, "_");
  EXPECT_TRUE(frames[12].editing);
  EXPECT_EQ(frames[12].queued, 1);
  // The line grows past the panel's width (it scrolls as drawn) up to its 255 bytes with
  // the cursor.
  EXPECT_EQ(frames[73].line, std::string(60, 'W') + "_");
  EXPECT_GT(theLayout.fonts[Fonts::Arial12]->GetStringWidth(frames[73].line.c_str()),
            theLayout.chatInputWidth);
  const std::string full = frames[273].line;
  EXPECT_EQ(full, std::string(254, 'W') + "_");
  EXPECT_EQ(frames[272].line, full);
  EXPECT_EQ(frames[274].line, "");
  EXPECT_FALSE(frames[274].editing);
  EXPECT_EQ(frames[275].queued, 1);
}

// The up button at the panel's (290, 9), the down button at (290, 47).
class ChatScrollTest : public ChatScreenTest {
 protected:
  void SetUp() override {
    // A press counts on its release, in a later frame than the button went down.
    writeScript(
        "1 mouse 345 660\n"
        "2 down left\n3 up left\n4 down left\n5 up left\n6 down left\n7 up left\n"  // up thrice: stops at 2
        "8 mouse 345 700\n9 down left\n10 up left\n"                                // down once: 1
        "11 mouse 345 660\n12 down left\n13 mouse 500 300\n14 up left\n"            // released elsewhere: 2
        "15 mouse 345 700\n16 click left\n17 mouse 345 660\n18 click left\n");      // quick taps: 1, then 2
    ChatScreenTest::SetUp();
  }
};

TEST_F(ChatScrollTest, ButtonsScrollWithinTheLogAndCountWhereverReleased) {
  startMatch(GameMode::LanHostClassic, {{false, 0}, {false, 0}});
  for (int i = 0; i < 7; ++i) screen->addChatLine("Ann", 1, "line " + std::to_string(i));
  run(19);
  EXPECT_EQ(frames[3].scroll, 1);
  EXPECT_EQ(frames[5].scroll, 2);
  EXPECT_EQ(frames[7].scroll, 2);
  EXPECT_EQ(frames[10].scroll, 1);
  EXPECT_EQ(frames[13].scroll, 1);
  EXPECT_EQ(frames[14].scroll, 2);
  // A press and its release in one frame (a short tap) is a click as well.
  EXPECT_EQ(frames[16].scroll, 1);
  EXPECT_EQ(frames[18].scroll, 2);
}

// The send arrow at the panel's (290, 85) sends the typed line as Enter does, however quick the click.
class ChatArrowTest : public ChatScreenTest {
 protected:
  void SetUp() override {
    writeScript(
        "1 mouse 100 700\n2 click left\n3 key 0x59 0x59\n4 key 0x4F 0x6F\n"  // "Yo" typed
        "5 mouse 345 736\n6 down left\n7 up left\n"
        "8 key 0x48 0x48\n9 click left\n");  // "H" sent by a quick tap on the arrow
    ChatScreenTest::SetUp();
  }
};

TEST_F(ChatArrowTest, TheArrowSendsTheTypedLine) {
  theNetworkGame = &network;
  startMatch(GameMode::LanHostClassic, {{false, 0}, {false, 0}});
  run(11);
  EXPECT_EQ(frames[4].line, "Yo_");
  EXPECT_EQ(frames[4].queued, 0);
  EXPECT_EQ(frames[7].line, "_") << "an empty line that edits";
  EXPECT_TRUE(frames[7].editing);
  EXPECT_EQ(frames[7].queued, 1);
  // The press and the release of a short tap come in one frame: the arrow sends all the same.
  EXPECT_EQ(frames[8].line, "H_");
  EXPECT_EQ(frames[9].line, "_");
  EXPECT_TRUE(frames[9].editing);
  EXPECT_EQ(frames[9].queued, 2);
}

// Everything the screen's frame reads of the input comes from the frame's one snapshot:
// the engine here has no input at all, so a handler that asked it instead would miss the
// click, the typed key and the key that ends the end picture's hold.
TEST_F(GameScreenTest, TheFrameReadsTheMouseKeysAndCharactersFromItsSnapshot) {
  theNetworkGame = nullptr;
  startMatch(GameMode::LanHostClassic, {{false, 0}, {false, 0}});
  auto input = [](bool click, int key, int chr) {
    InputSnapshot in;
    in.mouseOver = true;
    in.x = 100.0f;  // over the chat panel
    in.y = 700.0f;
    in.leftUp = click;
    in.key = key;
    in.chr = chr;
    return in;
  };
  screen->update(1.0f / 60.0f, input(true, 0, 0));
  EXPECT_TRUE(screen->chatPanel().editing()) << "the click on the panel";
  EXPECT_STREQ(screen->chatPanel().line(), "_");
  screen->update(1.0f / 60.0f, input(false, 0x41, 'a'));
  EXPECT_STREQ(screen->chatPanel().line(), "a_") << "the key and its character";
  screen->update(1.0f / 60.0f, input(false, 0, 0x151));
  EXPECT_STREQ(screen->chatPanel().line(), "a\xC5\x91_") << "a character without a key of its own";
  screen->update(1.0f / 60.0f, input(false, HGEK_BACKSPACE, 8));
  EXPECT_STREQ(screen->chatPanel().line(), "a_") << "Backspace takes the whole letter";
  screen->update(1.0f / 60.0f, input(false, HGEK_ESCAPE, 27));
  EXPECT_FALSE(screen->chatPanel().editing());

  // The end picture's hold: a frame without a key keeps it, a key ends it.
  screen->endSequence().startAt(EndHold, 5.0f);
  screen->update(1.0f / 60.0f, input(false, 0, 0));
  EXPECT_EQ(screen->endState(), EndHold);
  screen->update(1.0f / 60.0f, input(false, 0x20, ' '));
  EXPECT_EQ(screen->endState(), EndFadeOut) << "the key of the frame ends the hold";
}

TEST_F(GameScreenTest, ChatLogKeepsTheNewestHundredInTheSendersColour) {
  // Scrolled back by the up button (pressed, then released), a new line shows the newest again.
  ChatPanel chat;
  for (int i = 0; i < 101; ++i) chat.addLine("Bo", i % 4, "n" + std::to_string(i));
  InputSnapshot press;
  press.mouseOver = true;
  press.x = 345.0f;  // the up button
  press.y = 660.0f;
  press.leftDown = true;
  InputSnapshot release = press;
  release.leftDown = false;
  release.leftUp = true;
  for (int i = 0; i < 3; ++i) {
    chat.handleInput(press);
    chat.handleInput(release);
  }
  ASSERT_EQ(chat.scroll(), 3);
  chat.addLine("Bo", 0, "n101");
  ASSERT_EQ(chat.log().size(), 100u);
  EXPECT_EQ(chat.log().front().text, "Bo: n101");
  EXPECT_EQ(chat.log().back().text, "Bo: n2");
  EXPECT_EQ(chat.scroll(), 0);
  const uint32_t colours[4] = {0xFFFF6B6B, 0xFFFFAD3F, 0xFF8F8FFF, 0xFF79FFFD};
  for (int sender = 0; sender < 4; ++sender) {
    screen->addChatLine("X", sender, "c");
    EXPECT_EQ(screen->chatPanel().log().front().colour, colours[sender]);
  }
  // A sender that is none of the four seats has no line.
  for (int sender : {-1, 4, 99}) {
    screen->addChatLine("Y", sender, "dropped");
    EXPECT_NE(screen->chatPanel().log().front().text, "Y: dropped");
  }
}

// A LAN client's own seat gets the help line while the host's request for it is out, as
// a local player's seat does while its decision is pending; another seat's turn and an
// answered request show none.
TEST_F(GameScreenTest, ALanClientShowsTheHelpLineWhileItsSeatIsAsked) {
  screen->setPlayerSlot(0, "Host", true, false, 0, 0);
  screen->setPlayerSlot(1, "Client", true, true, 0, 1);
  MatchSetup setup = screen->matchSetup();
  setup.playerCount = 2;
  setup.mode = GameMode::LanClientClassic;
  applyMatchSetup(*screen, setup);
  screen->setupClientMatch(0.25f);
  ASSERT_TRUE(finishIntro());
  for (int f = 0; f < 600 && screen->boardView->isAnimating(); ++f) screen->update(1.0f / 60.0f);
  ASSERT_FALSE(screen->boardView->isAnimating());
  xq::druvan::Match* m = screen->match;
  m->currentPlayer = m->players[1];
  screen->pickCurrentPlayer();
  ASSERT_EQ(screen->currentPlayer, 1);
  EXPECT_FALSE(m->players[1]->isDecisionPending());  // the client's copy is never stepped
  EXPECT_EQ(screen->helpLineKey(), nullptr);         // nothing asked yet

  struct Case {
    int request;
    const char* key;
  } cases[] = {
      {xq::druvan::PhasePlayCard, "PlayerInputHelptextPlayCard"},
      {xq::druvan::PhaseChoosePiece, "PlayerInputHelptextChooseDoubleOrSingle"},
      {xq::druvan::PhaseColorToMove, "PlayerInputHelptextChooseColor"},
      {xq::druvan::PhaseBonusActPiece, "PlayerInputHelptextChoosePiece"},
      {7, "PlayerInputHelptextChoosePiece"},
      {12, nullptr},  // the discard-bonus box asks by itself
      {xq::druvan::PhaseChooseDiscardBonusCard, "PlayerInputHelptextDiscardBonusCard"},
  };
  for (const Case& c : cases) {
    screen->setRemoteRequest(c.request);
    const char* key = screen->helpLineKey();
    EXPECT_STREQ(key != nullptr ? key : "none", c.key != nullptr ? c.key : "none") << c.request;
  }
  // In Moorvale the same questions ask for one of a fork's two marked cells.
  const auto classicMode = m->mode;
  m->mode = xq::druvan::MatchModeMoorvale;
  for (int request : {xq::druvan::PhaseColorToMove, xq::druvan::PhaseChooseNode}) {
    screen->setRemoteRequest(request);
    const char* key = screen->helpLineKey();
    EXPECT_STREQ(key != nullptr ? key : "none", "PlayerInputHelptextChooseCell") << request;
  }
  m->mode = classicMode;
  screen->setRemoteRequest(xq::druvan::PhasePlayCard);
  screen->clientRequest().dropRemoteRequest();  // answered: sent to the host
  EXPECT_EQ(screen->helpLineKey(), nullptr);
  screen->setRemoteRequest(xq::druvan::PhasePlayCard);
  m->currentPlayer = m->players[0];  // the host's own seat is played on the host
  screen->pickCurrentPlayer();
  EXPECT_EQ(screen->helpLineKey(), nullptr);
}

// After a finished match the help line tells how to go on: by New where it is offered,
// on a LAN client by the host's next game.
TEST_F(GameScreenTest, TheFinishedBoardSaysHowTheNextGameStarts) {
  for (GameMode mode : {GameMode::LocalClassic, GameMode::LanClientClassic}) {
    startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
    ASSERT_TRUE(finishIntro());
    for (int f = 0; f < 600 && screen->boardView->isAnimating(); ++f) screen->update(1.0f / 60.0f);
    screen->match->drawPile.clear();  // a classic match is over when the draw pile is empty
    MatchSetup setup = screen->matchSetup();
    setup.mode = mode;
    applyMatchSetup(*screen, setup);
    screen->endSequence().startAt(EndStart);
    EXPECT_EQ(screen->helpLineKey(), nullptr);
    screen->endSequence().startAt(EndFinished);
    const char* key = screen->helpLineKey();
    EXPECT_STREQ(key != nullptr ? key : "none", mode == GameMode::LocalClassic
                                                    ? "InGameMenuNewHelptextDrawPileEmpty"
                                                    : "InGameMenuNewHelptextLanClientDrawPileEmpty");
  }
}

// The finished board says how the match ended: with the draw pile, and in solitaire that
// the level was not passed, by the cards laid or by the empty pile; then it counts the
// figures short of their last step, one or several.
TEST_F(GameScreenTest, TheFinishedBoardSaysHowTheMatchEnded) {
  struct Case {
    GameMode mode;
    bool pileEmpty;
    int figuresAtEnd;  // the seat's first figures put on their path's last step
    const char* key;
    const char* line;  // what the help line's text says
  } cases[] = {
      {GameMode::LocalClassic, true, 0, "InGameMenuNewHelptextDrawPileEmpty", ""},
      {GameMode::LocalMoorvale, true, 0, "InGameMenuNewHelptextDrawPileEmpty", ""},
      {GameMode::LocalMoorvale, false, 0, "InGameMenuNewHelptext", ""},
      {GameMode::Solitaire, false, 0, "InGameMenuNewHelptextLevelNotPassed", ""},
      {GameMode::Solitaire, true, 0, "InGameMenuNewHelptextSolitaireDrawPileEmptyFigures",
       "5 figures short of their"},
      {GameMode::Solitaire, true, 2, "InGameMenuNewHelptextSolitaireDrawPileEmptyFigures",
       "3 figures short of their"},
      {GameMode::Solitaire, true, 4, "InGameMenuNewHelptextSolitaireDrawPileEmpty", "1 figure short of its"},
      {GameMode::LanClientClassic, false, 0, "InGameMenuNewHelptextLanClient", "the host can start"},
      {GameMode::LanClientMoorvale, true, 0, "InGameMenuNewHelptextLanClientDrawPileEmpty",
       "the host can start"},
  };
  for (const Case& c : cases) {
    // A client builds no match of its own: the match stands, the mode is the client's.
    const bool client = modeTraits(c.mode).client;
    startMatch(client ? GameMode::LocalClassic : c.mode, {{true, 0}, {false, 0}});
    if (client) {
      MatchSetup setup = screen->matchSetup();
      setup.mode = c.mode;
      applyMatchSetup(*screen, setup);
    }
    if (c.pileEmpty) screen->match->drawPile.clear();
    xq::druvan::Player* seat = screen->match->players[0];
    for (int i = 0; i < c.figuresAtEnd; ++i)
      seat->pieces[i]->step = screen->match->paths[i].steps[xq::druvan::PathLastStep];
    const char* key = screen->endOfMatchKey();
    EXPECT_STREQ(key != nullptr ? key : "none", c.key) << static_cast<int>(c.mode) << " " << c.pileEmpty;
    char line[256];
    const std::string text = screen->helpLineText(key, line);
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    for (int i = 0; i < c.figuresAtEnd; ++i) seat->pieces[i]->step = nullptr;
  }
}

// The host's checks of an answer's values, each against a request of its own kind that
// the seat's input could be asked: nothing is applied and the request stays out.
TEST_F(GameScreenTest, TheHostDropsAnswersNoInputCouldGive) {
  for (GameMode mode : {GameMode::LanHostClassic, GameMode::LanHostMoorvale}) {
    startMatch(mode, {{false, 0}, {true, 0}});
    screen->setSeatLocal(1, false);
    ASSERT_TRUE(finishIntro());
    auto* human = dynamic_cast<xq::druvan::HumanPlayer*>(screen->match->players[1]);
    ASSERT_NE(human, nullptr);
    auto forged = [&](int request, MPClientDecisionEvent&& answer) {
      screen->notePendingRequest(1, request);
      answer.playerIndex = 1;
      answer.senderIndex = 1;
      const int handBefore = human->hand.count;
      screen->onClientDecision(answer);
      EXPECT_EQ(screen->hostRequest().pendingRequestPlayer(), 1) << answer.getName();
      EXPECT_EQ(screen->hostRequest().pendingRequestType(), request) << answer.getName();
      EXPECT_EQ(human->hand.count, handBefore) << answer.getName();
      EXPECT_EQ(screen->players[1].cardsPlayed, 0) << answer.getName();
    };
    MPClientColorToMoveEvent colour;
    colour.value = 99;
    forged(3, std::move(colour));
    MPClientCardToDrawEvent pile;
    pile.value = 99;
    forged(6, std::move(pile));
    MPClientBonusActPieceEvent piece;
    piece.value = 1000;
    forged(5, std::move(piece));
    MPClientChooseOverflowPieceEvent overflow;
    overflow.value = -1;
    forged(7, std::move(overflow));
    MPClientChooseNodeEvent node;
    node.x = 99;
    node.y = 3;
    forged(8, std::move(node));
    MPClientChooseDiscardBonusCard discard;
    discard.source = 2;
    discard.handIndex = 1000;
    forged(13, std::move(discard));
    MPClientChooseDiscardBonusCard row;
    row.source = 3;
    row.colour = 99;
    forged(13, std::move(row));
    MPClientBetweenDrawCardsEvent between;
    forged(12, std::move(between));
  }
}

// The wire bits of a stream, one character per bit.
std::string bitsOf(QzMemorySerializer& stream) {
  QzMemorySerializer reader(*stream.getStream());
  std::string bits;
  std::uint32_t bit = 0;
  for (std::uint32_t i = 0; i < stream.bits() && reader.readBits(&bit, 1) == 1; ++i) bits += bit ? '1' : '0';
  return bits;
}

// A LAN client's answers leave in their message's own layout, from its local seat and with
// the time since the request at the message's place for it (none in the time-out).
TEST_F(GameScreenTest, AClientsAnswersLeaveInTheirMessagesLayout) {
  NetworkGame network;
  theNetworkGame = &network;
  MatchSetup setup = screen->matchSetup();
  setup.mode = GameMode::LanClientMoorvale;
  setup.playerCount = 3;
  applyMatchSetup(*screen, setup);
  screen->setSeatLocal(2, true);
  xq::druvan::Card rowCard;
  rowCard.colour = 4;
  rowCard.location = 3;
  using Write = std::function<void(QzMemorySerializer&)>;
  const float t = 2.5f;
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::int32_t typeId;
    Write fields;  // after the seat
  };
  GameStageGame& g = *screen;
  const std::vector<Case> cases = {
      {"time-out", [&] { g.reportTimeLimitOver(); }, 18, [](QzMemorySerializer&) {}},
      {"play card", [&] { g.applyPlayCard(3, nullptr, nullptr, true); }, 19,
       [&](QzMemorySerializer& w) { w.writeInt32(3), w.writeBool(true), w.writeFloat(t); }},
      {"double piece", [&] { g.applyChoosePiece(1, nullptr); }, 20,
       [&](QzMemorySerializer& w) { w.writeBool(true), w.writeFloat(t), w.writeInt32(0); }},
      {"piece on a node", [&] { g.applyChoosePieceOnNode(5, nullptr); }, 20,
       [&](QzMemorySerializer& w) { w.writeBool(false), w.writeFloat(t), w.writeInt32(5); }},
      {"node", [&] { g.applyChooseNode(4, 7, nullptr); }, 21,
       [&](QzMemorySerializer& w) { w.writeInt32(4), w.writeInt32(7), w.writeFloat(t); }},
      {"bonus question", [&] { g.sendDiscardBonusChoice(true); }, 22,
       [&](QzMemorySerializer& w) { w.writeBool(true), w.writeFloat(t); }},
      {"row card", [&] { g.applyDiscardBonusCard(&rowCard, nullptr, 6); }, 23,
       [&](QzMemorySerializer& w) { w.writeInt32(3), w.writeInt32(4), w.writeInt32(6), w.writeFloat(t); }},
      {"no card", [&] { g.applyDiscardBonusCard(nullptr, nullptr, 1); }, 23,
       [&](QzMemorySerializer& w) { w.writeInt32(-1), w.writeInt32(-1), w.writeInt32(1), w.writeFloat(t); }},
      {"overflow piece", [&] { g.applyChooseOverflowPiece(2, nullptr); }, 24,
       [&](QzMemorySerializer& w) { w.writeInt32(2), w.writeFloat(t); }},
      {"bonus piece", [&] { g.applyBonusActPiece(1, nullptr); }, 25,
       [&](QzMemorySerializer& w) { w.writeInt32(1), w.writeFloat(t); }},
      {"colour", [&] { g.applyColorToMove(3, nullptr); }, 26,
       [&](QzMemorySerializer& w) { w.writeInt32(3), w.writeFloat(t); }},
      {"draw", [&] { g.applyCardToDraw(-1, nullptr); }, 27,
       [&](QzMemorySerializer& w) { w.writeInt32(-1), w.writeFloat(t); }},
  };
  for (const Case& c : cases) {
    screen->clientRequest().setRemoteRequest(1);
    screen->clientRequest().advanceClock(t);
    c.answer();
    EXPECT_EQ(screen->clientRequest().remoteRequest(), -1) << c.name;
    QzMemorySerializer sent;
    network.toServer.flush(sent);
    QzMemorySerializer expected;
    expected.writeInt32(c.typeId);
    expected.writeInt32(2);
    c.fields(expected);
    EXPECT_EQ(bitsOf(sent), bitsOf(expected)) << c.name;
  }
  theNetworkGame = nullptr;
}

// On the host, as on one machine: once every seat's time has run out the match is over
// and the end sequence starts.
TEST_F(GameScreenTest, TheHostEndsAMatchWhoseSeatsAllRanOutOfTime) {
  startMatch(GameMode::LanHostClassic, {{false, 0}, {false, 1}}, 2.0f);
  ASSERT_TRUE(finishIntro());
  int frames = 0;
  for (; frames < 20000 && screen->endState() == 0; ++frames) screen->update(1.0f / 60.0f);
  EXPECT_NE(screen->endState(), 0) << "no hand-over within " << frames << " frames";
  for (int s = 0; s < 2; ++s) {
    EXPECT_FALSE(screen->match->players[s]->joined) << s;
    EXPECT_EQ(screen->players[s].timeLeft, 0.0f) << s;
  }
}

}  // namespace
