// Operator input cut to a limit, the same way everywhere: by code points, so an emoji or other
// astral character is never split in half.

/** The first `max` characters of `text`. */
export function cutText(text: string, max: number): string {
  const chars = Array.from(text);
  return chars.length <= max ? text : chars.slice(0, max).join("");
}
