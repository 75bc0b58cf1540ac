// Help: the user manual and its named destinations, opened in a PDF viewer.
#pragma once
#include <string>

#include "foundation/files/files_folders.h"  // g_manualFolder

// g_manualFolder + "QV-7 User's Manual.pdf".
std::string GetUserManualPath();
int GetDialogHelpId(int dialogTemplateId);
// The named destination of a help id; "" for ids without one.
std::string GetHelpTopicName(int helpId);
// Opens the manual at the topic; -1 opens the whole manual.
bool OpenHelpTopic(int helpId);
// Opens the manual with the desktop opener; true even when that failed (a message is shown).
bool OpenUserManual();
// The viewer for the document: $QV7_PDF_VIEWER when set, else evince on PATH.
// Shows a message and returns false when the document or the viewer is missing.
bool FindPdfProgram(const std::string& documentPath, std::string& program);

// Empties the manual folder (test fixtures).
void ResetHelpTopics();
