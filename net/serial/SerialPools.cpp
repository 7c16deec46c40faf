#include "net/serial/SerialPools.h"

DRUVAN_DEFINE_POOL(CoderNode, coderNodePool, kCoderNodePoolBlocks)
DRUVAN_DEFINE_POOL(StreamBlock, blockPool, kBlockPoolBlocks)

namespace {
// Builds the pools before main, in their fixed order.
[[maybe_unused]] const bool serialPoolsReady = (coderNodePool(), blockPool(), true);
}  // namespace
