#pragma once

// Base of the typed serializers.
class QzSerializer {
 public:
  virtual ~QzSerializer() = default;
};
