#pragma once
// Files and folders that hold the vendors' names and addresses or the
// program's settings are for the user who runs the program only: folders
// 0700, files 0600. Elsewhere than on Unix the permissions are the file
// system's own.

#include <QString>

// Creates the folder, with missing parents; the folder itself is accessible
// to its owner only (parents keep the usual permissions). A folder that
// exists and belongs to the user running the program is made so too; one
// of another user (a folder shared on purpose) keeps its permissions. True
// when the folder exists afterwards.
bool PrivatenOrdnerAnlegen(const QString& pfad);

// Makes an existing file of the user's readable and writable for its owner
// only (a file that a library created with the usual permissions).
bool NurFuerBesitzer(const QString& pfad);

// Creates an empty file that only its owner may read and write, unless a
// file exists there. True when the file exists afterwards.
bool PrivateDateiAnlegen(const QString& pfad);
