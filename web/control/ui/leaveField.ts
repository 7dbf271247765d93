/** Gives the keys back to the room: the focused field lets go of them. */
export function leaveField(): void {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement) focused.blur();
}
