// Counting semaphores that processes share by a number. Failures go to the library's own log file.
#pragma once

#include "platform/named_objects.h"

#include <string>

namespace jvx {

/// Nothing stands for the invalid handle.
using KeyedSemaphore = std::optional<platform::NamedSemaphore>;

/// The key of a semaphore that nobody else can open.
inline constexpr int PrivateSemaphoreKey = 10018;

enum class ClaimMode { Wait = 0, Try = 1 };

/// The initial count is that of whoever opens the key first.
KeyedSemaphore sem_open(int key, int initialCount);
/// 0 when the semaphore was claimed, else 1.
int sem_claim(KeyedSemaphore& semaphore, ClaimMode mode);
void sem_release(KeyedSemaphore& semaphore);

std::string LogFilePath();

} // namespace jvx
