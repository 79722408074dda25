/*
 * Clears, in one call, the state the program's parts keep between calls: shared data, the
 * remembered open set, caches, hooks, session and factory steps, dialogs, printing, deferred work
 * and save traces.
 */
#include "app/ProgramState.h"

#include "core/DataFiles.h"
#include "core/FactoryDataHooks.h"
#include "core/LangText.h"
#include "core/SettingsFileProblems.h"
#include "core/SharedState.h"
#include "link/FactorySteps.h"
#include "link/SessionHooks.h"
#include "link/TestData.h"
#include "mainwindow/DialogLauncher.h"
#include "platform/LateWork.h"
#include "platform/save/SaveRecord.h"
#include "printing/PrintData.h"

void ResetProgramState() {
    ResetSharedState();
    // With the open set forgotten, a later save of the same name expects no files from an earlier
    // opening.
    ForgetOpenSet();
    ResetLangTextCache();
    ResetNotStoredFiles();
    FactoryHooks() = {};
    ResetSessionLink();
    ResetFactorySteps();
    ResetTestDataLoad();
    ResetDialogOpeners();
    ResetPrintState();
    platform::ResetLateWork();
    platform::traces::ForgetSaveState();
}
