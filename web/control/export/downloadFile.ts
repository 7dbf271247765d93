// The one way exports reach the operator: a download of a binary object under a file name.

/** Long enough for the browser to start reading the object before its address is released. */
const RELEASE_DELAY_MS = 2_000;

export function downloadFile(data: Blob, fileName: string): void {
  const url = URL.createObjectURL(data);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_DELAY_MS);
}
