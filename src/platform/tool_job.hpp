#pragma once

#ifdef _WIN32

#include <memory>

struct _STARTUPINFOW;

namespace velk {

// Makes CreateProcessW start a tool inside one job object that velk holds open
// until it ends: when velk ends, however it ends, Windows closes the job and
// ends every tool still running in it, and whatever that tool started.
class ToolJobStart {
public:
    ToolJobStart();
    ToolJobStart(const ToolJobStart&) = delete;
    ToolJobStart& operator=(const ToolJobStart&) = delete;
    ~ToolJobStart();

    // Points `startup` at an extended copy that names the job, and adds the
    // flag that says so. Both must stay in use only while this object lives.
    // Without a job (it could not be made) the start is left as it is.
    void apply(_STARTUPINFOW*& startup, unsigned long& creation_flags);

private:
    struct Extended;
    std::unique_ptr<Extended> extended_;
};

}  // namespace velk

#endif
