// A local clock time written "HH:MM" (24 h), as a countdown to a time holds it.

/** Hours and minutes of "HH:MM", or null when the text is not a clock time. */
export function clockTime(text: string | undefined): { hours: number; minutes: number } | null {
  const match = /^([01]\d|2[0-3]):([0-5]\d)$/.exec(text ?? "");
  return match ? { hours: Number(match[1]), minutes: Number(match[2]) } : null;
}
