#pragma once

#include <sys/types.h>

#include "lock_holder.h"

// What /proc shows this start of the process `pid` that holds the lock: its
// name, its real user, and whether its program is this start's own file.
// Each is read once; a process that ends meanwhile shows nothing more.
LockHolderFacts ReadLockHolder(pid_t pid);
