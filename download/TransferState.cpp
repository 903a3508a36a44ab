/*
 * Keeps the tool's single shared transfer state in one static instance, with an atomic busy flag
 * guarding transfers.
 */
#include "download/TransferState.h"

namespace lu::download {

TransferState &TransferState::instance()
{
    static TransferState state;
    return state;
}

void TransferState::reset()
{
    blocksSent.store(0);
    blockSize = 1024;
    progressUnit = 1;
}

// Succeeds only while idle; later callers get false until release().
bool TransferState::tryAcquire()
{
    bool expected = false;
    return m_busy.compare_exchange_strong(expected, true);
}

void TransferState::release() { m_busy.store(false); }

} // namespace lu::download
