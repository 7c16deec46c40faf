#pragma once

#include "net/serial/ObjectPool.h"

class CGenericUrl;
class CMatchMakingSystem;
class IGenericUrl;

// Every key=value dictionary is taken from and returned to this pool.
ObjectPool<CGenericUrl>& genericUrlPool();
// The discovery endpoint's pool.
ObjectPool<CMatchMakingSystem>& matchMakingPool();

// Returns a dictionary to genericUrlPool(); null, and a dictionary the pool
// does not hold as in use, are ignored.
void releaseGenericUrl(IGenericUrl* url);
