// What korvadelin-qa takes from the one read of each input, beside the values: each record's line
// and field texts, the shape of the file's lines, and its size and SHA-256.
#pragma once

#include <cstdint>

#include "qa/provenance.h"
#include "qa/record_text.h"
#include "qa/sha256.h"
#include "qa/shape_check.h"
#include "records/record_reader.h"

namespace korvadelin::qa {

class InputObserver final : public ReadObserver {
 public:
  explicit InputObserver(const Layout& layout) : texts_(layout), shape_(layout) {}

  RecordTextCollector& texts() { return texts_; }

  void field(const FieldSeen& field) override { texts_.field(field); }
  void record_end(const RecordSeen& record) override { texts_.record_end(record); }
  bool takes_whole_lines() const override { return true; }
  void line(const LineSeen& line) override {
    texts_.line(line);
    shape_.planned_line(line.offset, line.text.size());
  }
  void bytes(std::string_view read) override {
    shape_.feed(read);
    hash_.update(read);
    size_ += static_cast<std::int64_t>(read.size());
  }

  // After the last byte: the shape of the whole file, and its size and digest.
  const ShapeStats& finish_shape() {
    shape_.finish();
    return shape_.stats();
  }
  InputProvenance provenance() { return {size_, hash_.hex_digest()}; }

 private:
  RecordTextCollector texts_;
  ShapeCheck shape_;
  Sha256 hash_;
  std::int64_t size_ = 0;
};

}  // namespace korvadelin::qa
