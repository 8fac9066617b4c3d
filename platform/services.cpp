#include "platform/services.h"

#include "platform/clock.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/volumes.h"

#include <QCoreApplication>

namespace bb {

Services Services::real() {
    static QtPrompts prompts;
    static SystemVolumes volumes;
    static SteadyClock clock;
    static RealFileOps fileOps;
    Services s;
    s.prompts = &prompts;
    s.volumes = &volumes;
    s.clock = &clock;
    s.fileOps = &fileOps;
    s.programFolder = bb::programFolder();
    s.version = buildVersion();
    s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

} // namespace bb
