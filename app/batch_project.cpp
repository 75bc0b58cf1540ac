#include "app/batch_project.h"

#include <iostream>

#include "app/frame/main_frame_controller.h"
#include "project/project_store.h"

ProjectReadResult OpenCommandLineProject(const std::string& a_path, NewerVersionNotice notice) {
  ProjectReadResult read = ReadProjectFile(a_path, false, notice);
  if (read.Partial()) std::cerr << read.problem << std::endl;
  return read;
}

bool ReadWholeCommandLineProject(const std::string& a_path, NewerVersionNotice notice) {
  const ProjectReadResult read = OpenCommandLineProject(a_path, notice);
  // A project read in part is neither computed nor written back: earlier results and the
  // file stay as they are.
  if (read.Complete() && GetCrossingCount() == 0)
    std::cerr << "The project file " << a_path << " holds no crossing; nothing was computed"
              << std::endl;
  if (read.Complete() && GetCrossingCount() > 0) return true;
  DeleteAllCrossings();
  return false;
}

bool CloseProjectForBatch(const CloseModes& modes) { return RunCloseRoutine(false, modes).written; }
