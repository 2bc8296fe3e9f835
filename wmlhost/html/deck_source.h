/*
** deck_source.h: a deck as the html command reads it: twice from its
** start (page_writer.h says why), with its bytes read back in between for
** the cards' ids (card_id_reader.h). Over a file the deck is never held in
** memory.
*/
#ifndef WMLHOST_HTML_DECK_SOURCE_H
#define WMLHOST_HTML_DECK_SOURCE_H

#include <cstdint>
#include <memory>
#include <string>

#include "host/host_stream.h"
#include "wmlhost/html/card_id_reader.h"
#include "wmlhost/streams/file_stream.h"
#include "wmlhost/streams/memory_stream.h"

class DeckSource : public DeckBytes {
public:
    /* The deck as the host's file object, at its start, for a read. */
    virtual HostStream* Rewound() = 0;
    /* The errno of a read of the filter's that failed; 0 while none did. */
    virtual int ReadError() const = 0;
};

class MemoryDeck : public DeckSource {
public:
    /* bytes must outlive the deck. */
    explicit MemoryDeck(const std::string& bytes) : bytes_(bytes) {}
    HostStream* Rewound() override;
    int ReadError() const override { return 0; }
    bool Read(uint64_t from, size_t n, std::string* out) override;

private:
    const std::string& bytes_;
    std::unique_ptr<MemoryStream> stream_;
};

/* Reads back from the file the filter reads too, and leaves it where it
** was, so the filter's reading goes on undisturbed. */
class FileDeck : public DeckSource {
public:
    /* file must be open, and outlive the deck. */
    explicit FileDeck(FileStream& file) : file_(file) {}
    HostStream* Rewound() override;
    int ReadError() const override { return file_.ReadError(); }
    bool Read(uint64_t from, size_t n, std::string* out) override;

private:
    FileStream& file_;
};

#endif
