/*
 * Applies the single-instance rule. A free lock, or one that cannot be taken at all, lets this
 * copy start. A lock held by another copy asks the user whether to end that copy; on Yes, that
 * copy is ended and the lock is taken again.
 */
#include "app/instance_rule.h"

#include "report/boxes.h"
#include "report/log.h"
#include "platform/text_encoding.h"

namespace qm {

InstanceDecision KeepToOneInstance(InstanceLock& lock) {
    InstanceLock::Result result = lock.TryAcquire();
    if (result == InstanceLock::Result::Failed) Log("instance lock cannot be taken; starting without it");
    if (result != InstanceLock::Result::HeldByOther) return InstanceDecision::Start;
    const std::string caption = Utf8ToCp932("二重起動");
    BoxAnswer answer = ShowBox(Utf8ToCp932("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\n"
                                           "Would you like to restart the game?"),
                               caption, BoxButtons::YesNo);
    if (answer != BoxAnswer::Yes) return InstanceDecision::EndQuietly;
    pid_t holder = lock.RunningHolder();
    if (holder == 0) return InstanceDecision::Start;  // no earlier copy to be found: start anyway
    if (!EndProcess(holder, 500)) {
        ShowBox(Utf8ToCp932("プログラムの終了に失敗しました。"), caption, BoxButtons::Ok);
        return InstanceDecision::EndFailed;
    }
    // This copy starts whatever this second attempt returns.
    lock.TryAcquire();
    return InstanceDecision::Start;
}

}  // namespace qm
