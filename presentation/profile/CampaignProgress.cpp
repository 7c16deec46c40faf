// The campaign part of the profile: the start record in [Sol_RM] and one record per field
// in [Sol_RM_Gamefield], under keys "Way_<way>_Field_<field>_<suffix>".

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "presentation/layout/LayoutPositions.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/profile/IniAccess.h"

namespace {

const char kStartSection[] = "Sol_RM";
const char kFieldSection[] = "Sol_RM_Gamefield";

constexpr int kFieldCount[CampaignWays] = {4, 5, 5, 6};
constexpr int kFinishedWay = 4;  // the way after the last field
constexpr int kFinishedPosition = 20;

// The seventeen per-field values, in key order.
enum FieldKey {
  KeyEnabled,
  KeyPoints,
  KeyDruidpoints,
  KeyNextgoal,
  KeyAddcards,
  KeyCoins,
  KeySolBonusRepeat,
  KeySolBonusPoints,
  KeySymbolPieces,
  KeyDoublePieces,
  KeyPrevdruidpoints,
  KeyPrevaddcards,
  KeyPrevcoins,
  KeyPrevsolBonusRepeat,
  KeyPrevsolBonusPoints,
  KeyPrevsymbolPieces,
  KeyPrevdoublePieces,
  FieldKeyCount,
};

const char* const kFieldSuffix[FieldKeyCount] = {"_enabled",
                                                 "_points",
                                                 "_druidpoints",
                                                 "_nextgoal",
                                                 "_addcards",
                                                 "_coins",
                                                 "_solBonusRepeat",
                                                 "_solBonusPoints",
                                                 "_symbolPieces",
                                                 "_doublePieces",
                                                 "_prevdruidpoints",
                                                 "_prevaddcards",
                                                 "_prevcoins",
                                                 "_prevsolBonusRepeat",
                                                 "_prevsolBonusPoints",
                                                 "_prevsymbolPieces",
                                                 "_prevdoublePieces"};

// The key of one value of a field, e.g. "Way_0_Field_3_druidpoints".
struct FieldKeyName {
  char text[64];
  FieldKeyName(int way, int field, FieldKey key) {
    std::snprintf(text, sizeof text, "Way_%d_Field_%d%s", way, field, kFieldSuffix[key]);
  }
};

int readFieldKey(int way, int field, FieldKey key) {
  return iniGetInt(kFieldSection, FieldKeyName(way, field, key).text, 0);
}

void writeFieldKey(int way, int field, FieldKey key, int value) {
  iniSetInt(kFieldSection, FieldKeyName(way, field, key).text, value);
}

// A byte field takes the low byte of the integer read.
uint8_t lowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// The value of one key as the record holds it.
int entryValue(const GamefieldEntry& e, FieldKey key) {
  switch (key) {
    case KeyEnabled:
      return e.enabled ? 1 : 0;
    case KeyPoints:
      return e.points;
    case KeyDruidpoints:
      return e.druidpoints;
    case KeyNextgoal:
      return e.nextgoal;
    case KeyAddcards:
      return e.addcards;
    case KeyCoins:
      return e.coins;
    case KeySolBonusRepeat:
      return e.solBonusRepeat;
    case KeySolBonusPoints:
      return e.solBonusPoints;
    case KeySymbolPieces:
      return e.symbolPieces;
    case KeyDoublePieces:
      return e.doublePieces;
    case KeyPrevdruidpoints:
      return e.prevdruidpoints;
    case KeyPrevaddcards:
      return e.prevaddcards;
    case KeyPrevcoins:
      return e.prevcoins;
    case KeyPrevsolBonusRepeat:
      return e.prevsolBonusRepeat;
    case KeyPrevsolBonusPoints:
      return e.prevsolBonusPoints;
    case KeyPrevsymbolPieces:
      return e.prevsymbolPieces;
    case KeyPrevdoublePieces:
      return e.prevdoublePieces;
    default:
      return 0;
  }
}

// Stores one value read from the file into the record.
void setEntryValue(GamefieldEntry& e, FieldKey key, int value) {
  switch (key) {
    case KeyEnabled:
      e.enabled = value != 0;
      break;
    case KeyPoints:
      e.points = value;
      break;
    case KeyDruidpoints:
      e.druidpoints = value;
      break;
    case KeyNextgoal:
      e.nextgoal = value;
      break;
    case KeyAddcards:
      e.addcards = lowByte(value);
      break;
    case KeyCoins:
      e.coins = lowByte(value);
      break;
    case KeySolBonusRepeat:
      e.solBonusRepeat = lowByte(value);
      break;
    case KeySolBonusPoints:
      e.solBonusPoints = lowByte(value);
      break;
    case KeySymbolPieces:
      e.symbolPieces = lowByte(value);
      break;
    case KeyDoublePieces:
      e.doublePieces = lowByte(value);
      break;
    case KeyPrevdruidpoints:
      e.prevdruidpoints = value;
      break;
    case KeyPrevaddcards:
      e.prevaddcards = lowByte(value);
      break;
    case KeyPrevcoins:
      e.prevcoins = lowByte(value);
      break;
    case KeyPrevsolBonusRepeat:
      e.prevsolBonusRepeat = lowByte(value);
      break;
    case KeyPrevsolBonusPoints:
      e.prevsolBonusPoints = lowByte(value);
      break;
    case KeyPrevsymbolPieces:
      e.prevsymbolPieces = lowByte(value);
      break;
    case KeyPrevdoublePieces:
      e.prevdoublePieces = lowByte(value);
      break;
    default:
      break;
  }
}

// The map position of (way, field): way 4 is the finished campaign; -1 when the pair
// names no position.
int positionOf(int way, int field) {
  if (way == kFinishedWay) return field == 0 ? kFinishedPosition : -1;
  if (way < 0 || way >= CampaignWays || field < 0 || field >= kFieldCount[way]) return -1;
  return campaignPosition(way, field);
}

}  // namespace

int GameSettings::currentPosition() const { return positionOf(campaignStart.way, campaignStart.field); }

void GameSettings::writeGamefieldKeys(int way, int field, const GamefieldEntry& entry) {
  for (int key = 0; key < FieldKeyCount; ++key)
    writeFieldKey(way, field, static_cast<FieldKey>(key), entryValue(entry, static_cast<FieldKey>(key)));
}

void GameSettings::loadSolitaireProgress() {
  campaignStart.addcards = lowByte(iniGetInt(kStartSection, "addcards", 0));
  campaignStart.druidpoints = iniGetInt(kStartSection, "druidpoints", 0);
  campaignStart.solBonusRepeat = lowByte(iniGetInt(kStartSection, "solBonusRepeat", 0));
  campaignStart.solBonusPoints = lowByte(iniGetInt(kStartSection, "solBonusPoints", 0));
  campaignStart.symbolPieces = lowByte(iniGetInt(kStartSection, "symbolPieces", 0));
  campaignStart.doublePieces = lowByte(iniGetInt(kStartSection, "doublePieces", 0));
  campaignStart.coins = lowByte(iniGetInt(kStartSection, "coins", 0));
  for (int w = 0; w < CampaignWays; ++w)
    for (int f = 0; f < kFieldCount[w]; ++f) {
      GamefieldEntry& entry = *getGamefieldEntry(static_cast<int8_t>(w), static_cast<int8_t>(f));
      for (int key = 0; key < FieldKeyCount; ++key)
        setEntryValue(entry, static_cast<FieldKey>(key), readFieldKey(w, f, static_cast<FieldKey>(key)));
    }

  // The position indexes the field records: keep it on the map. A field outside its way
  // goes back to the highest position the enabled fields reach when that lies in the way,
  // else to the way's first field, so that an edited file opens no field never reached.
  const int way = std::clamp(iniGetInt(kStartSection, "way", 0), 0, kFinishedWay);
  campaignStart.way = static_cast<uint8_t>(way);
  int field = iniGetInt(kStartSection, "field", 0);
  if (way == kFinishedWay) {
    field = 0;
  } else if (field < 0 || field >= kFieldCount[way]) {
    int firstOpen = 0;
    while (firstOpen < kFinishedPosition && getGamefieldEntry(static_cast<int8_t>(campaignWayOf(firstOpen)),
                                                              static_cast<int8_t>(campaignFieldOf(firstOpen)))
                                                ->enabled)
      ++firstOpen;
    const int start = campaignPosition(way, 0);
    const int reached = firstOpen - 1;
    field = reached >= start && reached < start + kFieldCount[way] ? reached - start : 0;
  }
  campaignStart.field = static_cast<uint8_t>(field);
}

void GameSettings::saveSolitaireProgress() {
  const IniBatch change;  // the start record and the field left behind, together
  // The file follows memory only when the position has moved.
  if (iniGetInt(kStartSection, "way", 0) == campaignStart.way &&
      iniGetInt(kStartSection, "field", 0) == campaignStart.field)
    return;

  iniSetInt(kStartSection, "addcards", campaignStart.addcards);
  iniSetInt(kStartSection, "druidpoints", campaignStart.druidpoints);
  iniSetInt(kStartSection, "solBonusRepeat", campaignStart.solBonusRepeat);
  iniSetInt(kStartSection, "solBonusPoints", campaignStart.solBonusPoints);
  iniSetInt(kStartSection, "symbolPieces", campaignStart.symbolPieces);
  iniSetInt(kStartSection, "doublePieces", campaignStart.doublePieces);
  iniSetInt(kStartSection, "coins", campaignStart.coins);
  iniSetInt(kStartSection, "way", campaignStart.way);
  iniSetInt(kStartSection, "field", campaignStart.field);

  const int position = currentPosition();
  if (position - 1 < 0) return;
  const int way = campaignWayOf(position - 1);
  const int field = campaignFieldOf(position - 1);
  GamefieldEntry& left = *getGamefieldEntry(static_cast<int8_t>(way), static_cast<int8_t>(field));

  // Replaying a way's last field with a lower druid total keeps the stored result.
  const uint32_t stored = static_cast<uint32_t>(readFieldKey(way, field, KeyDruidpoints));
  if (isCampaignWayStart(position) && stored > static_cast<uint32_t>(left.druidpoints)) {
    for (FieldKey key : {KeyPoints, KeyDruidpoints, KeyNextgoal, KeyAddcards, KeyCoins, KeySolBonusRepeat,
                         KeySolBonusPoints, KeySymbolPieces, KeyDoublePieces})
      setEntryValue(left, key, readFieldKey(way, field, key));
    return;
  }
  writeGamefieldKeys(way, field, left);
}

void GameSettings::persistGamefieldEntry(int8_t way, int8_t field) {
  const IniBatch change;
  const GamefieldEntry* entry = getGamefieldEntry(way, field);
  if (entry == nullptr) return;
  writeFieldKey(way, field, KeyEnabled, entry->enabled ? 1 : 0);
  for (int key = KeyPoints; key < FieldKeyCount; ++key)
    writeFieldKey(way, field, static_cast<FieldKey>(key),
                  entry->enabled ? entryValue(*entry, static_cast<FieldKey>(key)) : 0);
}

void GameSettings::resetGamefieldEntry(int way, int field) {
  if (positionOf(way, field) < 0 || way == kFinishedWay) return;
  const IniBatch change;
  for (int key = 0; key < FieldKeyCount; ++key) writeFieldKey(way, field, static_cast<FieldKey>(key), 0);
}

void GameSettings::resetSolitaireProgress() {
  // The whole reset is one replacement of the file: a stop halfway leaves the old profile.
  const IniBatch change;
  for (int w = 0; w < CampaignWays; ++w)
    for (int f = 0; f < kFieldCount[w]; ++f) resetGamefieldEntry(w, f);
  for (const char* key : {"addcards", "druidpoints", "solBonusRepeat", "solBonusPoints", "symbolPieces",
                          "doublePieces", "coins", "way", "field"})
    iniSetInt(kStartSection, key, 0);
  syncSolitaireProgress();
}

// Brings a position inside a way whose earlier fields were never won back to the way's
// first field, clearing the records before it. It writes no position to the file: right
// after a reset that would undo the cleared [Sol_RM], and the caller reloads the file.
void GameSettings::syncSolitaireProgress() {
  const int position = currentPosition();
  if (position <= 0 || isCampaignWayStart(position)) return;
  const int way = campaignWayOf(position);
  // The field at position way + 1: won in every state that play produces.
  const GamefieldEntry* tested = getGamefieldEntry(static_cast<int8_t>(campaignWayOf(way + 1)),
                                                   static_cast<int8_t>(campaignFieldOf(way + 1)));
  if (tested == nullptr || tested->enabled) return;
  const IniBatch change;
  const int first = campaignPosition(way, 0);
  for (int p = first; p < position; ++p) {
    const int8_t field = static_cast<int8_t>(p - first);
    *getGamefieldEntry(static_cast<int8_t>(way), field) = GamefieldEntry{};
    persistGamefieldEntry(static_cast<int8_t>(way), field);
  }
  campaignStart.field = 0;
}

int GameSettings::getHighestReachableLevel() {
  int firstOpen = -1;
  for (int p = 0; p < kFinishedPosition; ++p) {
    const GamefieldEntry* entry =
        getGamefieldEntry(static_cast<int8_t>(campaignWayOf(p)), static_cast<int8_t>(campaignFieldOf(p)));
    if (!entry->enabled) {
      firstOpen = p;
      break;
    }
  }
  if (firstOpen < 0) return kFinishedPosition;
  if (firstOpen == 0) return 0;
  const int current = currentPosition();
  return current >= firstOpen ? current : firstOpen - 1;
}

void GameSettings::setLastGameResult(int total, int doublePieces, int symbolPieces, int repeatJokers,
                                     int pointsJokers, int coins, int cards, int chapterBonus) {
  lastChapterTotal = total;
  const int parts[ChapterResultParts] = {doublePieces, symbolPieces, repeatJokers, pointsJokers,
                                         coins,        cards,        chapterBonus};
  std::copy(parts, parts + ChapterResultParts, chapterResultParts);
  chapterResultPending = true;
  fieldResultPending = false;
}
