#include "net/discovery/DiscoveryPools.h"

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/CMatchMakingSystem.h"

DRUVAN_DEFINE_POOL(CGenericUrl, genericUrlPool, 1)
DRUVAN_DEFINE_POOL(CMatchMakingSystem, matchMakingPool, 1)

namespace {
// Builds the pools before main, in their fixed order.
[[maybe_unused]] const bool discoveryPoolsReady = (genericUrlPool(), matchMakingPool(), true);
}  // namespace

void releaseGenericUrl(IGenericUrl* url) { genericUrlPool().release(dynamic_cast<CGenericUrl*>(url)); }
