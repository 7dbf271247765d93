export function LivePanel() {
  return <aside aria-label="Direct" className="glass min-h-0" />;
}
