/*
 * Starts each tool inside one shared job object that kills its members when its last handle
 * closes. tool_job makes the job once per process. Each ToolJobStart builds a one-entry attribute
 * list that names the job, and apply swaps the caller's STARTUPINFOW for an extended copy that
 * carries that list. If the job or the list cannot be made, apply leaves the start unchanged.
 */
#include <windows.h>

#include <vector>

#include "platform/tool_job.hpp"

namespace velk {
namespace {

// Made once and never closed: only the end of the process closes it. The
// handle is not inheritable, so no tool can keep the job open after velk.
HANDLE tool_job() {
    // The lambda runs once, on the first call, and a failure is kept too: later calls return null
    // without trying again.
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr) return HANDLE{nullptr};
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits)) {
            CloseHandle(made);
            return HANDLE{nullptr};
        }
        return made;
    }();
    return job;
}

}  // namespace

struct ToolJobStart::Extended {
    STARTUPINFOEXW startup{};
    std::vector<unsigned char> attributes;
    HANDLE job = nullptr;  // the attribute list points at this copy
    bool ready = false;
};

ToolJobStart::ToolJobStart() : extended_(std::make_unique<Extended>()) {
    extended_->job = tool_job();
    if (extended_->job == nullptr) return;
    SIZE_T size = 0;
    // This first call only reports the buffer size needed for one attribute; its failure return is
    // expected here.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    extended_->attributes.resize(size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(extended_->attributes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    extended_->startup.lpAttributeList = list;
    // ready is set only when the job handle was stored in the list; apply does nothing unless it
    // is set.
    extended_->ready =
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, &extended_->job,
                                  sizeof(HANDLE), nullptr, nullptr) != FALSE;
}

ToolJobStart::~ToolJobStart() {
    if (extended_->startup.lpAttributeList != nullptr) {
        DeleteProcThreadAttributeList(extended_->startup.lpAttributeList);
    }
}

void ToolJobStart::apply(_STARTUPINFOW*& startup, unsigned long& creation_flags) {
    if (!extended_->ready) return;
    // The caller's fields are copied and cb is set to the extended size, so CreateProcessW reads
    // the attribute list that follows them.
    extended_->startup.StartupInfo = *startup;
    extended_->startup.StartupInfo.cb = sizeof(STARTUPINFOEXW);
    startup = &extended_->startup.StartupInfo;
    creation_flags |= EXTENDED_STARTUPINFO_PRESENT;
}

}  // namespace velk
