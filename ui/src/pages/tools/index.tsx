import { MainLayout } from '../frame';

// The tool list arrives with the tools page's own work.
export default function ToolsPage() {
  return <MainLayout />;
}
