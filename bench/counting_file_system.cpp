/*
 * Wraps a file system so that each file it opens counts its calls before handing them to the real
 * one. The files keep references to the counters and the flush switch of the CountingFileSystem
 * that opened them, so it must outlive them.
 */
#include "bench/counting_file_system.h"

namespace quelltide::bench {

namespace {

class CountingFile final : public PlatformFile {
public:
    CountingFile(std::unique_ptr<PlatformFile> inner, CallCounts& counts, const bool& passFlushes)
        : inner_(std::move(inner)), counts_(counts), passFlushes_(passFlushes) {}

    std::uint64_t size() override {
        // Counted before the call is passed on, so a call that throws is counted too.
        ++counts_.size;
        return inner_->size();
    }
    void seek(std::uint32_t offset) override {
        ++counts_.seek;
        inner_->seek(offset);
    }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        ++counts_.read;
        return inner_->read(buffer, count);
    }
    std::size_t write(const std::uint8_t* data, std::size_t count) override {
        ++counts_.write;
        return inner_->write(data, count);
    }
    void flush() override {
        ++counts_.flush;
        if (passFlushes_) inner_->flush();
    }
    // Only an explicit close is counted; destroying the file without one adds nothing.
    void close() override {
        ++counts_.close;
        inner_->close();
    }

private:
    std::unique_ptr<PlatformFile> inner_;
    CallCounts& counts_;
    // A reference, so switching it also affects files already open.
    const bool& passFlushes_;
};

} // namespace

std::unique_ptr<PlatformFile> CountingFileSystem::openReadWrite(const std::string& path, OtherWriters others) {
    ++counts.open;
    return std::make_unique<CountingFile>(inner_.openReadWrite(path, others), counts, passFlushes);
}

std::unique_ptr<PlatformFile> CountingFileSystem::openReadOnly(const std::string& path) {
    ++counts.open;
    return std::make_unique<CountingFile>(inner_.openReadOnly(path), counts, passFlushes);
}

} // namespace quelltide::bench
