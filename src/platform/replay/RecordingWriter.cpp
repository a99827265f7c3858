/*
 * Each record is encoded into a reused scratch buffer and appended to a pending block, which goes
 * to the stream once it holds kBlock bytes. A running checksum and a byte count follow the data.
 * The preamble is appended at creation, header and frame records follow, and finish() adds the
 * ending and a trailer built from both totals.
 */
#include "platform/replay/RecordingWriter.h"

#include <cerrno>
#include <cstring>

namespace platform::replay {

std::unique_ptr<RecordingWriter> RecordingWriter::create(const std::filesystem::path& file,
                                                         std::string& why) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "cannot write the recording to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    auto writer = std::unique_ptr<RecordingWriter>(new RecordingWriter(file, std::move(out)));
    writer->format_.encodePreamble(writer->scratch_);
    writer->append(writer->scratch_);
    return writer;
}

RecordingWriter::RecordingWriter(std::filesystem::path path, std::ofstream out)
    : path_(std::move(path)), out_(std::move(out)) {}

void RecordingWriter::append(const RecordingFormat::Bytes& bytes) {
    // The checksum advances here rather than in flush(), so it already covers bytes still waiting
    // in pending_.
    crc_ = RecordingFormat::crc32(crc_, bytes);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() >= kBlock) flush();
}

void RecordingWriter::flush() {
    out_.write(reinterpret_cast<const char*>(pending_.data()), static_cast<std::streamsize>(pending_.size()));
    length_ += pending_.size();
    pending_.clear();
}

void RecordingWriter::header(const RecordingHeader& header) {
    scratch_.clear();
    format_.encodeHeader(header, scratch_);
    append(scratch_);
    flush();  // a run that dies early still leaves a file that says what it was
}

void RecordingWriter::frame(const FrameRecord& frame) {
    scratch_.clear();
    format_.encodeFrame(frame, scratch_);
    append(scratch_);
}

bool RecordingWriter::finish(const RecordingEnding& ending, std::string& why) {
    scratch_.clear();
    format_.encodeEnding(ending, scratch_);
    append(scratch_);
    scratch_.clear();
    // The length covers everything before the trailer: bytes handed over plus those still pending.
    // The trailer bypasses append() so that the checksum it carries does not change.
    RecordingFormat::encodeTrailer(length_ + pending_.size(), crc_, scratch_);
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
    flush();
    out_.close();
    // Stream errors are sticky, so a block that failed earlier in the run also shows up here.
    if (!out_) {
        why = "the recording " + path_.string() + " could not be written in full";
        return false;
    }
    return true;
}

}  // namespace platform::replay
