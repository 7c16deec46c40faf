#pragma once

#include <cstdint>

#include "net/serial/ObjectPool.h"

// The pools of the serial layer. Together with the socket layer's pools
// (net/socket/SocketPools.h) they are set up before main in this order:
// coderNodePool, blockPool, then the socket layer's pools.

// One storage block of a bit stream (and of a frame being received).
struct StreamBlock {
  static constexpr unsigned kSize = 32;
  std::uint8_t bytes[kSize];
};

// A node of the bit stream's optional coder; the coder is never installed, so
// these are never taken, but the pool exists with its initial blocks.
struct CoderNode {
  CoderNode* left;
  CoderNode* right;
  std::uint32_t symbol;
  std::uint32_t weight;
};

constexpr unsigned kCoderNodePoolBlocks = 512;
constexpr unsigned kBlockPoolBlocks = 1024;

ObjectPool<CoderNode>& coderNodePool();
ObjectPool<StreamBlock>& blockPool();
