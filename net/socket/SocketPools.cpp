/*
 * Defines the socket layer's object pools with the block counts from their header, then calls
 * their accessors from a namespace-scope constant; the comma operator runs these calls from left
 * to right, so the order written there is the order in which they happen.
 */
#include "net/socket/SocketPools.h"

#include "net/socket/CClient.h"
#include "net/socket/CConnection.h"
#include "net/socket/CServer.h"
#include "net/socket/CServerSlot.h"

namespace Linkwerk {

DRUVAN_DEFINE_POOL(CServerSlot, serverSlotPool, kServerSlotPoolBlocks)
DRUVAN_DEFINE_POOL(CServer, serverPool, kServerPoolBlocks)
DRUVAN_DEFINE_POOL(APCPARAM_SEND, apcParamPool, kApcParamPoolBlocks)
DRUVAN_DEFINE_POOL(OVERLAPPEDSEND, sendRecordPool, kSendRecordPoolBlocks)
DRUVAN_DEFINE_POOL(ReceivedFrame, receivedFramePool, kReceivedFramePoolBlocks)
DRUVAN_DEFINE_POOL(CClient, clientPool, kClientPoolBlocks)

namespace {
// Builds the pools before main: the serial layer's first, then these in order.
[[maybe_unused]] const bool socketPoolsReady =
    (coderNodePool(), blockPool(), serverSlotPool(), serverPool(), apcParamPool(), sendRecordPool(),
     receivedFramePool(), clientPool(), true);
}  // namespace

}  // namespace Linkwerk
