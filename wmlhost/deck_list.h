/*
** deck_list.h: the decks a text or html run converts, from the files on
** its command line, and the name each has under -o DIR.
**
** A file stands for itself and is named there by its last part. With -r a
** directory stands for every file under it whose name ends in ".wml" (any
** case), in the order of their paths, byte by byte, so that a run is the
** same on every system whatever order the directory lists them in; each is
** named by its path under that directory, so -o DIR mirrors the tree. Links
** to directories are not followed (a loop of them would never end, and a
** tree is what was asked for); links to files are taken as the files.
*/
#ifndef WMLHOST_DECK_LIST_H
#define WMLHOST_DECK_LIST_H

#include <string>
#include <vector>

struct DeckFile {
    std::string path;  /* to open: as given, or the directory joined with the path under it */
    std::string under; /* its name under -o DIR: "a.wml", or "sub/a.wml" under a directory */
};

/* The decks of files, in order. A directory read with -r that holds no
** deck, or one that cannot be read through, is told in *problems (one
** line each, "DIR: reason"); what could be read is listed all the same. */
std::vector<DeckFile> ListDecks(const std::vector<std::string>& files, bool recursive,
                                std::vector<std::string>* problems);

#endif
