// Two traces compared line by line; a difference is told by the first frame where they part.
import assert from 'node:assert/strict';

export function assertSameTrace(actual, expected, what) {
  const count = Math.min(actual.length, expected.length);
  for (let i = 0; i < count; ++i) {
    if (actual[i] === expected[i]) continue;
    const frame = JSON.parse(expected[i]).frame;
    assert.fail(`${what}: the traces part at frame ${frame} (line ${i + 1})\n  native: ${expected[i]}\n  other:  ${actual[i]}`);
  }
  assert.equal(actual.length, expected.length, `${what}: the same lines, but ${actual.length} against ${expected.length}`);
}
