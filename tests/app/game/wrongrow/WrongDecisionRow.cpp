// Must not compile: a decision row whose type id (21, a cell choice) names another
// message class than the one its kind reads (the card play's). The test that builds this
// file passes when the build stops at the row's pairing check.
#include "app/screens/game/ClientDecisions.h"

namespace {

struct CardPlayReadAsCellChoice : clientdecision::PlayCard {
  static constexpr std::int32_t typeId = MPEventId::ClientChooseNode;
};

}  // namespace

const clientdecision::Row wrongRow = clientdecision::rowOf<CardPlayReadAsCellChoice>();
