#pragma once

#include "batch/command_line.h"
#include "core/photometry.h"
#include "core/results.h"
#include "pictures/diagram_options.h"

#include <string>

// The export of one file (-export) and of a folder (-folder). Each check prepares the job's record and says whether
// the command can run; each execute says whether the command did its work.
bool CheckExportFile(Tbatchfile& job, TResultPair& result);
bool ExecuteExportFile(Tbatchfile& job, TResultPair& result);
bool CheckExportFolder(Tbatchfile& job, TResultPair& result);
bool ExecuteExportFolder(Tbatchfile& job, TResultPair& result);
// Lets the record go.
void FinishExport(Tbatchfile& job);

// Asks a folder run to stop once the file in hand is done: the run then logs that it was cancelled and ends as it
// would have after its last file. Safe from any thread; each folder run starts without the request.
void CancelFolderRun();

// The job's current source exported or converted to its current destination, with one result line when it does not
// succeed. Nothing escapes: an exception on the way is the file's failure.
void ExportOneFile(Tbatchfile& job, TResultPair& result);

// The job-kind line, the current folder with -debug, and the source and destination.
void LogExportHeader(Tbatchfile& job, const std::wstring& source, const std::wstring& destination);

// The source folder and search pattern of -folder; code 7 when the folder does not exist.
bool ParseSourceMask(Tbatchfile& job, TbatchFolder& source);
// The destination folder and the name mask around its "*"; code 8 when the folder does not exist.
bool ParseDestMask(Tbatchfile& job, const TbatchFolder& source, TbatchFolder& destination, TbatchMask& mask);

// The diagram switches and colours that the command line asks for.
TQuickDrawOptions BatchDiagramOptions(const Tbatchfile& job, const tIES& ies);
