#pragma once

#include "net/serial/ObjectPool.h"
#include "net/serial/SerialPools.h"

// The socket layer's pools, set up before main after the serial layer's
// pools, in this order.
namespace Linkwerk {

class CServerSlot;
class CServer;
class CClient;
struct APCPARAM_SEND;
struct OVERLAPPEDSEND;
struct ReceivedFrame;

constexpr unsigned kServerSlotPoolBlocks = 1;
constexpr unsigned kServerPoolBlocks = 1;
constexpr unsigned kApcParamPoolBlocks = 128;
constexpr unsigned kSendRecordPoolBlocks = 128;
constexpr unsigned kReceivedFramePoolBlocks = 512;
constexpr unsigned kClientPoolBlocks = 1;

ObjectPool<CServerSlot>& serverSlotPool();
ObjectPool<CServer>& serverPool();
ObjectPool<APCPARAM_SEND>& apcParamPool();
ObjectPool<OVERLAPPEDSEND>& sendRecordPool();
ObjectPool<ReceivedFrame>& receivedFramePool();
ObjectPool<CClient>& clientPool();

}  // namespace Linkwerk
